// Symbols, masks, list-sheet field properties, and the sheet lines against their sheet's entry
// and table.
#include "montabase/fichas.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zovi::montagem {

namespace {
constexpr int MenorQtdMascaras = 38;
constexpr int SimboloTotal = 1;
const QString TextoSimboloTotal = "=";

struct MascaraFixa {
    int codigo;
    const char *padrao; // the mask itself, or a pattern when it begins with "^"
};
// Codes that the program addresses by number.
const QList<MascaraFixa> MascarasFixas = {
    {1, "^[#,]*0\\.[#0]0$"},     {4, "^[#,]*0\\.[#0]0$"},
    {8, "^#*0\\.[#0]0$"},        {12, "@@/@@/@@@@"},
    {18, "@@@.@@@.@@@-@@"},      {19, "@@.@@@.@@@/@@@@-@@"},
    {25, "@@@@.@@.@@"},          {32, "SN"},
    {37, "^[#,]*0(\\.[#0]+)?$"},
};

// List sheets whose window is laid out from the field properties.
const QStringList FichasListaCampos = {"32", "33", "34", "35", "37", "40", "42", "51", "53", "55"};
// Fields that the list window treats as keys or never shows.
const QStringList CamposNaoExibidos = {
    "In_Declaracao",  "In_Ficha", "In_Linha_Produto", "In_Seq_Estabelecimento",
    "In_Seq_Ent_Sai", "N",        "Co_Pais_N"};
constexpr int MenorFormato = -10;
constexpr int MaiorFormato = 99;

// Codes from 0 in the stored order: the loaders index by row number.
void ValidaCodigosDensos(const ContextoMontagem &ctx, const QString &tabela,
                         const QString &coluna) {
    QSqlQuery q(ctx.db);
    q.exec(QString("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(coluna, tabela));
    for (int esperado = 0; q.next(); ++esperado)
        if (q.value(1).isNull() || q.value(1).toInt() != esperado)
            throw ErroDados(ctx.Origem(tabela, q.value(0).toLongLong()) +
                            QString(": %1 deve ser %2 (códigos contíguos a partir de 0, na "
                                    "ordem do arquivo)")
                                .arg(coluna)
                                .arg(esperado));
}

void ValidaSimbolosEMascaras(const ContextoMontagem &ctx) {
    ValidaCodigosDensos(ctx, "DIC_SIMBOLO", "Co_Simbolo");
    ValidaCodigosDensos(ctx, "DIC_MASCARA", "Co_Mascara");
    QSqlQuery q(ctx.db);
    q.prepare("SELECT rowid, No_Simbolo FROM DIC_SIMBOLO WHERE Co_Simbolo = ?");
    q.addBindValue(SimboloTotal);
    q.exec();
    if (!q.next() || q.value(1).toString() != TextoSimboloTotal)
        throw ErroDados(QString("DIC_SIMBOLO: o símbolo %1 (linhas de total) é \"%2\"")
                            .arg(SimboloTotal)
                            .arg(TextoSimboloTotal));
    q.exec("SELECT count(*) FROM DIC_MASCARA");
    if (!q.next() || q.value(0).toInt() < MenorQtdMascaras)
        throw ErroDados(QString("DIC_MASCARA: são ao menos %1 máscaras").arg(MenorQtdMascaras));
    QSqlQuery m(ctx.db);
    m.prepare("SELECT rowid, No_Mascara FROM DIC_MASCARA WHERE Co_Mascara = ?");
    for (const auto &fixa : MascarasFixas) {
        m.addBindValue(fixa.codigo);
        m.exec();
        m.next();
        const QString mascara = m.value(1).toString();
        const QString padrao = QString::fromUtf8(fixa.padrao);
        const bool confere = padrao.startsWith('^')
                                 ? QRegularExpression(padrao).match(mascara).hasMatch()
                                 : mascara == padrao;
        if (!confere)
            throw ErroDados(
                ctx.Origem("DIC_MASCARA", m.value(0).toLongLong()) +
                QString(": a máscara %1 não confere com %2").arg(fixa.codigo).arg(padrao));
    }
}

void ValidaCampos(const ContextoMontagem &ctx) {
    QSqlQuery q(ctx.db);
    q.exec("SELECT rowid, No_Tabela, No_Campo, Caption, Format FROM DIC_CAMPOS");
    QSet<QString> definidos;
    static const QRegularExpression largura("^[^\\[]*(\\[\\d+\\])?$");
    while (q.next()) {
        const QString origem = ctx.Origem("DIC_CAMPOS", q.value(0).toLongLong());
        const Tabela *t = ctx.esquema.Procura(q.value(1).toString());
        const Coluna *c = t ? t->Procura(q.value(2).toString()) : nullptr;
        if (!c)
            throw ErroDados(origem + ": campo inexistente " + q.value(1).toString() + "." +
                            q.value(2).toString());
        if (!largura.match(q.value(3).toString()).hasMatch() || q.value(3).toString().isEmpty())
            throw ErroDados(origem + ": Caption é o título seguido da largura entre colchetes");
        QString formato = q.value(4).toString();
        if (formato.size() >= 2 && formato.startsWith('"') && formato.endsWith('"'))
            formato = formato.mid(1, formato.size() - 2);
        bool ok = false;
        const int codigo = formato.toInt(&ok);
        if (!ok || codigo < MenorFormato || codigo > MaiorFormato)
            throw ErroDados(
                origem + QString(": Format fora de %1 a %2").arg(MenorFormato).arg(MaiorFormato));
        definidos.insert((t->nome + "." + c->nome).toUpper());
    }
    for (const auto &linha : LeDicFichas(ctx)) {
        if (!FichasListaCampos.contains(linha.campos.value("Nu_Ficha").toString()))
            continue;
        const Tabela *t = ctx.esquema.Procura(linha.campos.value("No_Tabela").toString());
        if (!t)
            continue;
        for (const auto &c : t->colunas)
            if (!c.contador && !CamposNaoExibidos.contains(c.nome, Qt::CaseInsensitive) &&
                !definidos.contains((t->nome + "." + c.nome).toUpper()))
                throw ErroDados(linha.origem + ": falta em DIC_CAMPOS o campo " + t->nome + "." +
                                c.nome);
    }
}

// Layout fields of value column n that the writer fills, by the record's first and last
// mapped field.
int LarguraCampos(const ContextoMontagem &ctx, const QString &ficha, int coluna, int primeiro,
                  int ultimo) {
    QSqlQuery q(ctx.db);
    q.prepare(QString("SELECT coalesce(sum(Nu_Tamanho), 0) FROM DIC_LINHAS WHERE Nu_Ficha = ? "
                      "AND In_Tipo_Apresentacao IN (0, 1, 3) AND Nu_Ordem_Layout BETWEEN ? AND ? "
                      "AND Co_FormatoCol%1 NOT IN (0, 9, 30)")
                  .arg(coluna));
    q.addBindValue(ficha);
    q.addBindValue(primeiro);
    q.addBindValue(ultimo);
    q.exec();
    q.next();
    return q.value(0).toInt();
}

int ContaLinhas(const ContextoMontagem &ctx, const QString &ficha, int apresentacao) {
    QSqlQuery q(ctx.db);
    q.prepare("SELECT count(*) FROM DIC_LINHAS WHERE Nu_Ficha = ? AND In_Tipo_Apresentacao IN "
              "(0, ?)");
    q.addBindValue(ficha);
    q.addBindValue(apresentacao);
    q.exec();
    q.next();
    return q.value(0).toInt();
}

void ValidaLinhasDaFicha(const ContextoMontagem &ctx, const LinhaDicFichas &linha) {
    const QString codigo = linha.campos.value("Nu_Ficha").toString();
    const FichaConhecida *f = ProcuraFicha(codigo);
    const auto falha = [&](const QString &mensagem) {
        throw ErroDados(linha.origem + ": ficha " + codigo + ": " + mensagem);
    };
    QSqlQuery q(ctx.db);
    q.prepare("SELECT rowid, Nu_item FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_item <> 0");
    q.addBindValue(codigo);
    q.exec();
    const Tabela *t = ctx.esquema.Procura(linha.campos.value("No_Tabela").toString());
    if (!t)
        return;
    bool temLinhas = false;
    while (q.next()) {
        temLinhas = true;
        const QString coluna = QString("Linha_%1").arg(q.value(1).toInt(), 2, 10, QChar('0'));
        if (f->colunas && !t->Procura(coluna))
            throw ErroDados(ctx.Origem("DIC_LINHAS", q.value(0).toLongLong()) + ": " + t->nome +
                            " não tem a coluna " + coluna);
    }
    if (f->colunas) {
        if (!temLinhas && ContaLinhas(ctx, codigo, 1) == 0)
            return;
        // The grid and the printout both show Nu_Max_Linhas lines.
        const int maxLinhas = linha.campos.value("Nu_Max_Linhas").toInt();
        for (int apresentacao : {1, 2})
            if (ContaLinhas(ctx, codigo, apresentacao) != maxLinhas)
                falha(QString("DIC_LINHAS tem %1 linhas de apresentação 0 ou %2; Nu_Max_Linhas "
                              "é %3")
                          .arg(ContaLinhas(ctx, codigo, apresentacao))
                          .arg(apresentacao)
                          .arg(maxLinhas));
    }

    const int primeiro = linha.campos.value("Nu_Pri_Cpo_LayOut").toInt();
    const int ultimo = linha.campos.value("Nu_Ult_Cpo_LayOut").toInt();
    QSqlQuery l(ctx.db);
    l.prepare("SELECT count(*) FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_Ordem_Layout <> 0 AND "
              "In_Tipo_Apresentacao IN (0, 1, 3)");
    l.addBindValue(codigo);
    l.exec();
    l.next();
    if (l.value(0).toInt() == 0 || codigo == "01")
        return;
    l.prepare("SELECT count(*) FROM DIC_LINHAS WHERE Nu_Ficha = ? AND Nu_Ordem_Layout = ? AND "
              "In_Tipo_Apresentacao IN (0, 1, 3)");
    l.addBindValue(codigo);
    l.addBindValue(primeiro);
    l.exec();
    l.next();
    if (l.value(0).toInt() == 0)
        falha(QString("nenhuma linha de leiaute tem a ordem Nu_Pri_Cpo_LayOut (%1)").arg(primeiro));
    // Sheets 36 and 37 build part of their records themselves.
    if (codigo == "36" || codigo == "37")
        return;
    int fixo = TamanhoChave + TamanhoFimRegistro;
    if (codigo.left(2) >= "29" && codigo.left(2) <= "35")
        fixo += TamanhoEstabelecimento;
    if (codigo == "38B")
        fixo += 1; // the writer inserts a "0" before field 9
    const int tamanho = linha.campos.value("Nu_Tamanho_Registro").toInt();
    for (int coluna = 1; coluna <= qMax(1, f->colunas); ++coluna) {
        const int largura = LarguraCampos(ctx, codigo, coluna, primeiro, ultimo);
        if (fixo + largura != tamanho)
            falha(QString("Nu_Tamanho_Registro é %1, mas a chave, os campos da coluna %2 e o fim "
                          "do registro somam %3")
                      .arg(tamanho)
                      .arg(coluna)
                      .arg(fixo + largura));
    }
}

void ValidaReferenciasLinhas(const ContextoMontagem &ctx) {
    QSqlQuery q(ctx.db);
    q.exec("SELECT l.rowid, l.Co_Simbolo FROM DIC_LINHAS l LEFT JOIN DIC_SIMBOLO s ON "
           "s.Co_Simbolo = l.Co_Simbolo WHERE s.Co_Simbolo IS NULL");
    if (q.next())
        throw ErroDados(ctx.Origem("DIC_LINHAS", q.value(0).toLongLong()) +
                        ": símbolo inexistente " + q.value(1).toString());
    for (const char *coluna : {"Co_Mascara_VCol1", "Co_Mascara_VCol2", "Co_Mascara_VCol3",
                               "Co_Mascara_ICol1", "Co_Mascara_ICol2", "Co_Mascara_ICol3"}) {
        q.exec(QString("SELECT l.rowid, l.%1 FROM DIC_LINHAS l LEFT JOIN DIC_MASCARA m ON "
                       "m.Co_Mascara = l.%1 WHERE m.Co_Mascara IS NULL")
                   .arg(coluna));
        if (q.next())
            throw ErroDados(
                ctx.Origem("DIC_LINHAS", q.value(0).toLongLong()) +
                QString(": máscara inexistente em %1: %2").arg(coluna, q.value(1).toString()));
    }
}

void ValidaDicionario(const ContextoMontagem &ctx) {
    ValidaSimbolosEMascaras(ctx);
    ValidaCampos(ctx);
    ValidaReferenciasLinhas(ctx);
    for (const auto &linha : LeDicFichas(ctx))
        if (ProcuraFicha(linha.campos.value("Nu_Ficha").toString()))
            ValidaLinhasDaFicha(ctx, linha);
}

RegistroValidacao dicionario("símbolos, máscaras, DIC_CAMPOS e linhas das fichas",
                             ValidaDicionario);
} // namespace

} // namespace zovi::montagem
