#include "montabase/esquema.h"

#include "store/moeda.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace zovi::montagem {

namespace {
const QStringList TiposValidos = {"Boolean", "Byte",     "Integer", "Long", "Single",
                                  "Double",  "Currency", "Text",    "Memo"};
const QStringList TiposTabela = {"declaration", "grid",       "list",    "child",
                                 "code",        "dictionary", "control", "work"};

QString TipoSql(const Coluna &c) {
    if (c.tipo == "Boolean")
        return "BOOLEAN";
    if (c.tipo == "Byte")
        return "TINYINT";
    if (c.tipo == "Integer")
        return "SMALLINT";
    if (c.tipo == "Long")
        return "INTEGER";
    if (c.tipo == "Single")
        return "REAL";
    if (c.tipo == "Double")
        return "DOUBLE";
    if (c.tipo == "Currency")
        return "CURRENCY";
    if (c.tipo == "Text")
        return QString("VARCHAR(%1)").arg(c.tamanho);
    return "TEXT";
}

QString LiteralPadrao(const Coluna &c) {
    const QVariant v = ConverteValor(c, c.padrao, false);
    if (c.tipo == "Text" || c.tipo == "Memo")
        return "'" + v.toString().replace("'", "''") + "'";
    return v.toString();
}

bool NomeValido(const QString &nome) {
    static const QRegularExpression padrao("^[A-Za-z_][A-Za-z0-9_]*$");
    return padrao.match(nome).hasMatch();
}

QStringList ArquivosEsquema(const QString &pastaDados, const QString &nome) {
    QStringList arquivos;
    QDirIterator it(pastaDados + "/schema", {nome}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos.append(it.next());
    arquivos.sort();
    return arquivos;
}

// The column a term of key_order names ("Coluna" or "Coluna DESC").
QString ColunaDoTermo(const QString &termo) {
    return termo.section(' ', 0, 0);
}

// key_order starts with the key columns (but a counter, which every index holds last), in any
// order; only a table with a counter may go on with other columns, its key being the counter.
void ValidaOrdemChave(const Tabela &t) {
    if (t.ordemChave.isEmpty())
        return;
    QStringList chaves;
    bool temContador = false;
    for (const auto &c : t.colunas) {
        temContador |= c.contador;
        if (c.chave && !c.contador)
            chaves.append(c.nome.toUpper());
    }
    if (chaves.isEmpty())
        throw ErroDados(t.origem + ": key_order numa tabela sem chave: " + t.nome);
    QStringList vistas;
    for (const QString &termo : t.ordemChave) {
        const QStringList partes = termo.split(' ');
        const Coluna *c = t.Procura(partes[0]);
        if (!c || c->contador || partes.size() > 2 ||
            (partes.size() == 2 && partes[1].compare("ASC", Qt::CaseInsensitive) != 0 &&
             partes[1].compare("DESC", Qt::CaseInsensitive) != 0))
            throw ErroDados(t.origem + ": termo inválido em key_order: " + termo);
        if (vistas.contains(c->nome.toUpper()))
            throw ErroDados(t.origem + ": coluna repetida em key_order: " + termo);
        vistas.append(c->nome.toUpper());
    }
    QStringList inicio = vistas.mid(0, chaves.size());
    inicio.sort();
    chaves.sort();
    if (inicio != chaves || (!temContador && vistas.size() != chaves.size()))
        throw ErroDados(t.origem + ": key_order deve começar pelas colunas da chave" +
                        (temContador ? QString() : QString(" e só tê-las")) + ": " + t.nome);
}

bool LeBooleano(const QString &texto, const QString &arquivo, int linha, const QString &campo) {
    if (texto.isEmpty() || texto == "0")
        return false;
    if (texto == "1")
        return true;
    throw ErroDados(arquivo, linha, QString("%1 deve ser 0 ou 1").arg(campo));
}
} // namespace

const Coluna *Tabela::Procura(const QString &coluna) const {
    for (const auto &c : colunas)
        if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Tabela *Esquema::Procura(const QString &tabela) const {
    const auto it = indice.find(tabela.toUpper());
    return it == indice.end() ? nullptr : &tabelas[*it];
}

QVariant ConverteValor(const Coluna &c, const QString &texto, bool ehNulo) {
    if (ehNulo)
        return QVariant();
    if (c.tipo == "Text" || c.tipo == "Memo") {
        if (c.tipo == "Text" && texto.size() > c.tamanho)
            throw std::runtime_error(QString("texto de %1 caracteres em %2 (máximo %3)")
                                         .arg(texto.size())
                                         .arg(c.nome)
                                         .arg(c.tamanho)
                                         .toStdString());
        return texto;
    }
    if (texto.isEmpty())
        return QVariant();
    bool ok = false;
    if (c.tipo == "Boolean") {
        if (texto != "0" && texto != "1")
            throw std::runtime_error(
                QString("%1 deve ser 0 ou 1: %2").arg(c.nome, texto).toStdString());
        return texto.toInt();
    }
    if (c.tipo == "Byte" || c.tipo == "Integer" || c.tipo == "Long") {
        const qlonglong v = texto.toLongLong(&ok);
        const qlonglong limite = c.tipo == "Byte" ? 255 : c.tipo == "Integer" ? 32767 : 2147483647;
        const qlonglong minimo = c.tipo == "Byte" ? 0 : -limite - 1;
        if (!ok || v < minimo || v > limite)
            throw std::runtime_error(QString("valor inválido para %1 (%2): %3")
                                         .arg(c.nome, c.tipo, texto)
                                         .toStdString());
        return v;
    }
    if (c.tipo == "Currency") {
        const auto m = Moeda::DeTextoPonto(texto);
        if (!m)
            throw std::runtime_error(
                QString("valor inválido para %1 (Currency): %2").arg(c.nome, texto).toStdString());
        return QVariant::fromValue<qlonglong>(m->Bruto());
    }
    const double d = texto.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(
            QString("valor inválido para %1 (%2): %3").arg(c.nome, c.tipo, texto).toStdString());
    return d;
}

Esquema LeEsquema(const QString &pastaDados) {
    Esquema esquema;
    for (const auto &caminho : ArquivosEsquema(pastaDados, "tables.tsv")) {
        const ArquivoTsv tsv = LeTsv(caminho);
        for (const char *campo : {"table", "kind", "backup_position", "stem_column"})
            if (tsv.Coluna(campo) < 0)
                throw ErroDados(caminho, 1, QString("falta a coluna %1").arg(campo));
        for (const auto &l : tsv.linhas) {
            Tabela t;
            t.nome = tsv.Campo(l, "table");
            t.tipo = tsv.Campo(l, "kind");
            t.colunaArquivo = tsv.Campo(l, "stem_column");
            if (tsv.Coluna("key_order") >= 0 && !tsv.Campo(l, "key_order").isEmpty())
                for (const QString &termo : tsv.Campo(l, "key_order").split(','))
                    t.ordemChave.append(termo.simplified());
            t.origem = QString("%1:%2").arg(caminho).arg(l.numero);
            if (!NomeValido(t.nome))
                throw ErroDados(caminho, l.numero, "nome de tabela inválido: " + t.nome);
            if (!TiposTabela.contains(t.tipo))
                throw ErroDados(caminho, l.numero, "tipo de tabela inválido: " + t.tipo);
            const QString posicao = tsv.Campo(l, "backup_position");
            if (!posicao.isEmpty()) {
                bool ok = false;
                t.posicaoCopia = posicao.toInt(&ok);
                if (!ok || t.posicaoCopia < 1)
                    throw ErroDados(caminho, l.numero, "backup_position inválida: " + posicao);
            }
            if (esquema.indice.contains(t.nome.toUpper()))
                throw ErroDados(caminho, l.numero, "tabela repetida: " + t.nome);
            esquema.indice.insert(t.nome.toUpper(), esquema.tabelas.size());
            esquema.tabelas.append(t);
        }
    }

    for (const auto &caminho : ArquivosEsquema(pastaDados, "columns.tsv")) {
        const ArquivoTsv tsv = LeTsv(caminho);
        for (const char *campo : {"table", "position", "name", "type", "size", "key", "counter",
                                  "references", "default"})
            if (tsv.Coluna(campo) < 0)
                throw ErroDados(caminho, 1, QString("falta a coluna %1").arg(campo));
        for (const auto &l : tsv.linhas) {
            const QString nomeTabela = tsv.Campo(l, "table");
            const auto it = esquema.indice.find(nomeTabela.toUpper());
            if (it == esquema.indice.end())
                throw ErroDados(caminho, l.numero, "tabela não declarada: " + nomeTabela);
            Coluna c;
            c.nome = tsv.Campo(l, "name");
            c.tipo = tsv.Campo(l, "type");
            c.origem = QString("%1:%2").arg(caminho).arg(l.numero);
            bool ok = false;
            c.posicao = tsv.Campo(l, "position").toInt(&ok);
            if (!ok)
                throw ErroDados(caminho, l.numero, "posição inválida");
            if (!NomeValido(c.nome))
                throw ErroDados(caminho, l.numero, "nome de coluna inválido: " + c.nome);
            if (!TiposValidos.contains(c.tipo))
                throw ErroDados(caminho, l.numero, "tipo de coluna inválido: " + c.tipo);
            const QString tamanho = tsv.Campo(l, "size");
            if (c.tipo == "Text") {
                c.tamanho = tamanho.toInt(&ok);
                if (!ok || c.tamanho < 1 || c.tamanho > 255)
                    throw ErroDados(caminho, l.numero, "coluna Text sem tamanho válido: " + c.nome);
            } else if (!tamanho.isEmpty()) {
                throw ErroDados(caminho, l.numero, "tamanho só vale para Text: " + c.nome);
            }
            c.chave = LeBooleano(tsv.Campo(l, "key"), caminho, l.numero, "key");
            c.contador = LeBooleano(tsv.Campo(l, "counter"), caminho, l.numero, "counter");
            if (c.contador && c.tipo != "Long")
                throw ErroDados(caminho, l.numero, "contador deve ser Long: " + c.nome);
            c.referencia = tsv.Campo(l, "references");
            c.padrao = tsv.Campo(l, "default");
            c.temPadrao = !c.padrao.isEmpty();
            // An empty field means no default; "" is the empty text.
            if (c.padrao == "\"\"") {
                if (c.tipo != "Text" && c.tipo != "Memo")
                    throw ErroDados(caminho, l.numero, "padrão \"\" só vale para texto: " + c.nome);
                c.padrao.clear();
            }
            if (c.temPadrao) {
                try {
                    ConverteValor(c, c.padrao, false);
                } catch (const std::runtime_error &e) {
                    throw ErroDados(caminho, l.numero, QString("padrão: ") + e.what());
                }
            }
            Tabela &t = esquema.tabelas[*it];
            if (t.Procura(c.nome))
                throw ErroDados(caminho, l.numero, "coluna repetida: " + c.nome);
            t.colunas.append(c);
        }
    }

    for (auto &t : esquema.tabelas) {
        std::sort(t.colunas.begin(), t.colunas.end(),
                  [](const Coluna &a, const Coluna &b) { return a.posicao < b.posicao; });
        if (t.colunas.isEmpty())
            throw ErroDados(t.origem + ": tabela sem colunas: " + t.nome);
        int contadores = 0;
        for (int i = 0; i < t.colunas.size(); ++i) {
            const Coluna &c = t.colunas[i];
            if (c.posicao != i)
                throw ErroDados(c.origem + QString(": posições de %1 não contíguas a partir de 0 "
                                                   "(esperada %2)")
                                               .arg(t.nome)
                                               .arg(i));
            contadores += c.contador;
            if (!c.referencia.isEmpty()) {
                const QStringList partes = c.referencia.split('.');
                const Tabela *pai = partes.size() == 2 ? esquema.Procura(partes[0]) : nullptr;
                const Coluna *colunaPai = pai ? pai->Procura(partes[1]) : nullptr;
                if (!colunaPai)
                    throw ErroDados(c.origem + ": referência inexistente: " + c.referencia);
                if (!colunaPai->contador && !colunaPai->chave)
                    throw ErroDados(c.origem +
                                    ": a referência deve apontar para uma chave: " + c.referencia);
            }
        }
        if (contadores > 1)
            throw ErroDados(t.origem + ": mais de um contador em " + t.nome);
        if (!t.colunaArquivo.isEmpty() && !t.Procura(t.colunaArquivo))
            throw ErroDados(t.origem + ": stem_column inexistente: " + t.colunaArquivo);
        ValidaOrdemChave(t);
    }
    return esquema;
}

QStringList ComandosCriacao(const Tabela &t) {
    QStringList definicoes;
    QStringList chaves;
    bool temContador = false;
    for (const auto &c : t.colunas) {
        QString d = c.nome + " " + TipoSql(c);
        if (c.contador) {
            d = c.nome + " INTEGER PRIMARY KEY AUTOINCREMENT";
            temContador = true;
        } else if (c.temPadrao) {
            d += " DEFAULT " + LiteralPadrao(c);
        }
        definicoes.append(d);
        if (c.chave && !c.contador)
            chaves.append(c.nome);
    }
    // The key's index in the order the rows are read in, when the table says one.
    const QStringList indexadas = t.ordemChave.isEmpty() ? chaves : t.ordemChave;
    if (!temContador && !chaves.isEmpty())
        definicoes.append("PRIMARY KEY (" + indexadas.join(", ") + ")");
    for (const auto &c : t.colunas) {
        if (c.referencia.isEmpty())
            continue;
        const QStringList partes = c.referencia.split('.');
        definicoes.append(QString("FOREIGN KEY (%1) REFERENCES %2 (%3) ON DELETE CASCADE")
                              .arg(c.nome, partes[0], partes[1]));
    }
    QStringList comandos = {"CREATE TABLE " + t.nome + " (\n  " + definicoes.join(",\n  ") + "\n)"};
    if (temContador && !chaves.isEmpty())
        comandos.append(QString("CREATE INDEX IX_%1 ON %1 (%2)").arg(t.nome, indexadas.join(", ")));
    // A declaration's table without a key is searched by the declaration and its second column
    // (the carried values by sheet): both are indexed.
    QString primeiraIndexada = ColunaDoTermo(indexadas.value(0));
    if (!temContador && chaves.isEmpty() && t.colunas.size() >= 2 &&
        t.colunas[0].nome.compare("In_Declaracao", Qt::CaseInsensitive) == 0) {
        comandos.append(QString("CREATE INDEX IX_%1 ON %1 (%2, %3)")
                            .arg(t.nome, t.colunas[0].nome, t.colunas[1].nome));
        primeiraIndexada = t.colunas[0].nome;
    }
    // Foreign-key columns are indexed so that deleting a parent does not scan the child table;
    // a column that already leads an index needs no other (each index costs every row written).
    for (const auto &c : t.colunas)
        if (!c.referencia.isEmpty() && primeiraIndexada.compare(c.nome, Qt::CaseInsensitive) != 0)
            comandos.append(QString("CREATE INDEX IX_%1_%2 ON %1 (%2)").arg(t.nome, c.nome));
    return comandos;
}

} // namespace zovi::montagem
