#include "sheets/engine/leiturasFichas.h"

#include "sheets/engine/transportesFicha.h" // TrimestreDosRegistros
#include "store/avisosMudanca.h"
#include "store/camposLinha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"

#include <QHash>
#include <QSqlQuery>

#include <memory>

namespace zovi {

namespace {

// How a sheet's table is read: the key fields before the first value field (the establishment
// and company sequences take no part), and the value fields, each line number's field by its
// position among them. One query reads every row of the declaration (and sheet, when the table
// keeps several): the other key fields come with the rows, before the value fields.
struct TabelaLida {
    QString tabela; // as the dictionary names it
    QString nome;   // upper case, as the kept rows go by
    QString sql;
    bool porDeclaracao = false;
    bool porFicha = false;
    bool porColuna = false;
    bool porTrimestre = false;
    bool porMes = false;
    QList<bool TabelaLida::*> chavesLidas; // the key fields read with the rows, in their order
    QHash<int, int> posicaoDaLinha;
};

struct CampoChave {
    QString nome;
    bool TabelaLida::*presente;
    bool lido; // read with the rows rather than bound
};
const CampoChave CamposChave[] = {{"In_Declaracao", &TabelaLida::porDeclaracao, false},
                                  {"In_Ficha", &TabelaLida::porFicha, false},
                                  {"In_Trimestre", &TabelaLida::porTrimestre, true},
                                  {"In_Mes", &TabelaLida::porMes, true},
                                  {"In_Coluna", &TabelaLida::porColuna, true}};

std::shared_ptr<const TabelaLida> DescreveTabela(const QString &tabela) {
    auto lida = std::make_shared<TabelaLida>();
    lida->tabela = tabela;
    lida->nome = tabela.toUpper();
    QStringList condicoes;
    QStringList chavesLidas;
    QStringList campos;
    bool chaves = true;
    for (const ColunaEsquema &c : ColunasTabela(tabela)) {
        if (CampoDeLinha(c.nome)) {
            chaves = false;
            const int linha = ItemDoCampo(c.nome);
            // The field that the line's name finds: its first, case aside.
            if (linha >= 0 && !lida->posicaoDaLinha.contains(linha)) {
                lida->posicaoDaLinha.insert(linha, int(campos.size()));
                campos.append(c.nome);
            }
            continue;
        }
        if (!chaves)
            continue;
        for (const CampoChave &chave : CamposChave) {
            if (c.nome.compare(chave.nome, Qt::CaseInsensitive) != 0 || lida.get()->*chave.presente)
                continue;
            lida.get()->*chave.presente = true;
            if (chave.lido) {
                chavesLidas.append(c.nome);
                lida->chavesLidas.append(chave.presente);
            } else {
                condicoes.append(c.nome + " = ?");
            }
        }
    }
    // The value fields follow the key fields read.
    for (int &posicao : lida->posicaoDaLinha)
        posicao += int(chavesLidas.size());
    const QStringList lidos = chavesLidas + campos;
    lida->sql = "SELECT " + (lidos.isEmpty() ? QString("1") : lidos.join(", ")) + " FROM " +
                NomeTabela(tabela) +
                (condicoes.isEmpty() ? QString() : " WHERE " + condicoes.join(" AND "));
    return lida;
}

// The reading of each sheet's table, by sheet and by table: it follows the dictionary and the
// schema.
Guardados<QString, std::shared_ptr<const TabelaLida>> LeiturasPorFicha{
    {"DIC_FICHAS", "DIC_LINHAS"}};
Guardados<QString, std::shared_ptr<const TabelaLida>> LeiturasPorTabela{
    {"DIC_FICHAS", "DIC_LINHAS"}};

std::shared_ptr<const TabelaLida> TabelaDaFicha(const QString &ficha) {
    auto &porFicha = LeiturasPorFicha.Itens();
    auto &porTabela = LeiturasPorTabela.Itens();
    auto it = porFicha.constFind(ficha);
    if (it == porFicha.constEnd()) {
        const QString tabela = ConsultaDicionarioFicha(ficha, ValorFicha::No_Tabela).toString();
        auto daTabela = porTabela.constFind(tabela);
        if (daTabela == porTabela.constEnd())
            daTabela = porTabela.insert(tabela, DescreveTabela(tabela));
        it = porFicha.insert(ficha, *daTabela);
    }
    return *it;
}

// The rows read together: those of a declaration and, when the table keeps several sheets, of
// one sheet (its code empty otherwise).
struct ChaveGrupo {
    QString ficha;
    qint64 declaracao = 0;
    bool operator==(const ChaveGrupo &) const = default;
};
size_t qHash(const ChaveGrupo &c, size_t semente = 0) {
    return qHashMulti(semente, c.ficha, c.declaracao);
}

// A row among them: its value column, quarter and month (0 where the table lacks the field).
struct ChaveRegistro {
    int coluna = 0;
    int trimestre = 0;
    int mes = 0;
    bool operator==(const ChaveRegistro &) const = default;
};
size_t qHash(const ChaveRegistro &c, size_t semente = 0) {
    return qHashMulti(semente, c.coluna, c.trimestre, c.mes);
}

// The rows of a group by their key, each the fields as selected.
using GrupoLido = QHash<ChaveRegistro, QList<QVariant>>;

// The groups read, by upper-case table name and group: a write of the table drops its own (a
// LinhaOutraFicha made before keeps the rows it found).
GuardadosPorTabela<QHash<ChaveGrupo, GrupoLido>> GruposLidos;

bool ChaveInteira(const QVariant &valor) {
    const int tipo = valor.typeId();
    return tipo == QMetaType::LongLong || tipo == QMetaType::Int;
}

GrupoLido LeGrupo(const TabelaLida &tabela, const ChaveGrupo &grupo) {
    QVariantList valores;
    if (tabela.porDeclaracao)
        valores.append(grupo.declaracao);
    if (tabela.porFicha)
        valores.append(grupo.ficha);
    GrupoLido lido;
    const int chaves = int(tabela.chavesLidas.size());
    const int campos = chaves + int(tabela.posicaoDaLinha.size());
    PercorreConsulta(tabela.sql, valores, [&](const LinhaConsulta &q) {
        // The value bound for a key field is a number: a row whose field holds none is
        // never selected.
        ChaveRegistro chave;
        for (int i = 0; i < chaves; ++i) {
            const QVariant valor = q.value(i);
            if (!ChaveInteira(valor))
                return;
            const auto campo = tabela.chavesLidas[i];
            int &destino = campo == &TabelaLida::porColuna      ? chave.coluna
                           : campo == &TabelaLida::porTrimestre ? chave.trimestre
                                                                : chave.mes;
            destino = valor.toInt();
        }
        if (lido.contains(chave))
            return; // the first row of a key is the one read
        QList<QVariant> registro;
        registro.reserve(campos);
        for (int i = 0; i < campos; ++i)
            registro.append(q.value(i));
        lido.insert(chave, std::move(registro));
    });
    return lido;
}

} // namespace

// The sheet's table and the declaration's rows, found when the line is named; its field and
// the cell of each period when a period is read.
struct LinhaOutraFicha::Lida {
    std::shared_ptr<const TabelaLida> tabela;
    GrupoLido grupo;
};

LinhaOutraFicha::LinhaOutraFicha(const QString &ficha, int linha, int colunaValor)
    : linha(linha), colunaValor(colunaValor) {
    auto nova = std::make_shared<Lida>();
    nova->tabela = TabelaDaFicha(ficha);
    const TabelaLida &tabela = *nova->tabela;
    const ChaveGrupo grupo{tabela.porFicha ? ficha : QString(), RegDeclaracao.In_Declaracao};
    auto &daTabela = GruposLidos.Itens()[tabela.nome];
    auto lido = daTabela.constFind(grupo);
    if (lido == daTabela.constEnd()) {
        GrupoLido novo = LeGrupo(tabela, grupo);
        lido = GruposLidos.Itens()[tabela.nome].insert(grupo, std::move(novo));
    }
    nova->grupo = *lido;
    lida = std::move(nova);
}

Moeda LinhaOutraFicha::Celula(int periodo) const {
    const TabelaLida &tabela = *lida->tabela;
    ChaveRegistro chave;
    if (tabela.porColuna)
        chave.coluna = colunaValor;
    if (tabela.porTrimestre)
        chave.trimestre = TrimestreDosRegistros(periodo);
    if (tabela.porMes)
        chave.mes = periodo;
    const auto registro = lida->grupo.constFind(chave);
    if (registro == lida->grupo.constEnd())
        return Moeda();
    const int posicao = tabela.posicaoDaLinha.value(linha, -1);
    if (posicao < 0)
        throw ErroZovi(Erro::CampoNaoEncontrado, "Item não encontrado nesta coleção: " +
                                                     tabela.tabela + "." + CampoDaLinha(linha));
    const QVariant &valor = registro->at(posicao);
    if (valor.isNull())
        return Moeda();
    const int tipo = valor.typeId();
    const bool numero =
        tipo == QMetaType::LongLong || tipo == QMetaType::Int || tipo == QMetaType::Double;
    if (!numero && valor.toString().trimmed().isEmpty())
        return Moeda();
    return Moeda::DeVariant(valor);
}

Moeda CelulaOutraFicha(const QString &ficha, int linha, int colunaValor, int periodo) {
    return LinhaOutraFicha(ficha, linha, colunaValor).Celula(periodo);
}

RegistrosLidos::RegistrosLidos(const QString &sql, const QVariantList &valores) {
    PercorreConsulta(sql, valores,
                     [this](const LinhaConsulta &q) { registros.append(q.record()); });
}

} // namespace zovi
