#include "sheets/engine/leiturasFichas.h"

#include "sheets/engine/trimestreRegistros.h"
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

// Which value fields a reading of a table selects, each line's cell by its position among
// them, and the query that reads them after the key fields.
struct CamposLidos {
    QList<int> linhas; // in the order selected
    QHash<int, int> posicao;
    QString sql; // empty while lines asked since are not in it
};

// How a sheet's table is read: the key fields before the first value field (the establishment
// and company sequences take no part), and the value fields, each line number's field. One
// query reads every row of the declaration (and sheet, when the table keeps several): the other
// key fields come with the rows, before the value fields.
struct TabelaLida {
    QString tabela;          // as the dictionary names it
    QString nome;            // upper case, as the kept rows go by
    QStringList nomesChaves; // the key fields read with the rows
    QString origem;          // " FROM tabela WHERE ..."
    bool porDeclaracao = false;
    bool porFicha = false;
    bool porColuna = false;
    bool porTrimestre = false;
    bool porMes = false;
    QList<bool TabelaLida::*> chavesLidas; // the key fields read with the rows, in their order
    QHash<int, QString> campoDaLinha;
    CamposLidos todos; // every line's field, in table order
};

// The query of the key fields and the lines' fields, in the lines' order.
QString TextoSelecao(const TabelaLida &tabela, const QList<int> &linhas) {
    QStringList lidos = tabela.nomesChaves;
    for (const int linha : linhas)
        lidos.append(tabela.campoDaLinha.value(linha));
    return "SELECT " + (lidos.isEmpty() ? QString("1") : lidos.join(", ")) + tabela.origem;
}

CamposLidos Seleciona(const TabelaLida &tabela, const QList<int> &linhas) {
    CamposLidos campos;
    campos.linhas = linhas;
    for (int i = 0; i < linhas.size(); ++i)
        campos.posicao.insert(linhas[i], i);
    campos.sql = TextoSelecao(tabela, linhas);
    return campos;
}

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
    QList<int> linhas;
    bool chaves = true;
    for (const ColunaEsquema &c : ColunasTabela(tabela)) {
        if (CampoDeLinha(c.nome)) {
            chaves = false;
            const int linha = ItemDoCampo(c.nome);
            // The field that the line's name finds: its first, case aside.
            if (linha >= 0 && !lida->campoDaLinha.contains(linha)) {
                lida->campoDaLinha.insert(linha, c.nome);
                linhas.append(linha);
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
                lida->nomesChaves.append(c.nome);
                lida->chavesLidas.append(chave.presente);
            } else {
                condicoes.append(c.nome + " = ?");
            }
        }
    }
    lida->origem = " FROM " + NomeTabela(tabela) +
                   (condicoes.isEmpty() ? QString() : " WHERE " + condicoes.join(" AND "));
    lida->todos = Seleciona(*lida, linhas);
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

// The lines that readings of each table (upper case) have asked for, in the order first asked:
// a group is read with their fields alone, or with every field when a line is asked that none
// asked before. It follows the dictionary and the schema, as the tables' readings.
Guardados<QString, CamposLidos> CamposPedidos{{"DIC_FICHAS", "DIC_LINHAS"}};

CamposLidos &Pedidos(const TabelaLida &tabela) {
    auto &pedidos = CamposPedidos.Itens();
    auto daTabela = pedidos.find(tabela.nome);
    if (daTabela == pedidos.end())
        daTabela = pedidos.insert(tabela.nome, CamposLidos());
    return *daTabela;
}

// Counts the line among those asked of the table; false when it was already. The query is made
// again when a reading needs it (PedidosProntos), not at each line asked.
bool Pede(const TabelaLida &tabela, int linha) {
    CamposLidos &pedidos = Pedidos(tabela);
    if (pedidos.posicao.contains(linha))
        return false;
    pedidos.posicao.insert(linha, int(pedidos.linhas.size()));
    pedidos.linhas.append(linha);
    pedidos.sql.clear();
    return true;
}

// The lines asked of the table, with the query that reads them.
const CamposLidos &PedidosProntos(const TabelaLida &tabela) {
    CamposLidos &pedidos = Pedidos(tabela);
    if (pedidos.sql.isEmpty())
        pedidos.sql = TextoSelecao(tabela, pedidos.linhas);
    return pedidos;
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

// The rows of a group by their key, each the cells of the value fields selected, and where
// each line's cell is among them.
struct GrupoLido {
    bool inteiro = false; // read with every field
    QHash<int, int> posicao;
    QHash<ChaveRegistro, QList<Moeda>> registros;
};

// The groups read, by upper-case table name and group: a write of the table drops its own (a
// LinhaOutraFicha made before keeps the rows it found).
GuardadosPorTabela<QHash<ChaveGrupo, GrupoLido>> GruposLidos;

GrupoLido LeGrupo(const TabelaLida &tabela, const ChaveGrupo &grupo, const CamposLidos &campos) {
    QVariantList valores;
    if (tabela.porDeclaracao)
        valores.append(grupo.declaracao);
    if (tabela.porFicha)
        valores.append(grupo.ficha);
    GrupoLido lido;
    lido.posicao = campos.posicao;
    const int chaves = int(tabela.chavesLidas.size());
    const int colunas = chaves + int(campos.linhas.size());
    PercorreConsulta(campos.sql, valores, [&](const LinhaConsulta &q) {
        // The value bound for a key field is a number: a row whose field holds none is
        // never selected.
        ChaveRegistro chave;
        for (int i = 0; i < chaves; ++i) {
            const ValorSqlite lido = q.ValorTipado(i);
            const qint64 *valor = std::get_if<qint64>(&lido);
            if (!valor)
                return;
            const auto campo = tabela.chavesLidas[i];
            int &destino = campo == &TabelaLida::porColuna      ? chave.coluna
                           : campo == &TabelaLida::porTrimestre ? chave.trimestre
                                                                : chave.mes;
            destino = int(*valor);
        }
        if (lido.registros.contains(chave))
            return; // the first row of a key is the one read
        QList<Moeda> registro;
        registro.reserve(colunas - chaves);
        for (int i = chaves; i < colunas; ++i)
            registro.append(MoedaArmazenada(q.ValorTipado(i)));
        lido.registros.insert(chave, std::move(registro));
    });
    return lido;
}

} // namespace

// The sheet's table and the declaration's rows, found when the line is named; the cell of each
// period when a period is read.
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
    const bool temCampo = tabela.campoDaLinha.contains(linha);
    auto &daTabela = GruposLidos.Itens()[tabela.nome];
    auto lido = daTabela.constFind(grupo);
    if (lido == daTabela.constEnd() || (temCampo && !lido->posicao.contains(linha))) {
        // A line none asked before: the group is read whole, as other lines not asked before
        // may follow it.
        const bool naoPedida = temCampo && Pede(tabela, linha);
        const CamposLidos campos = naoPedida ? tabela.todos : PedidosProntos(tabela);
        GrupoLido novo = LeGrupo(tabela, grupo, campos);
        novo.inteiro = naoPedida;
        lido = GruposLidos.Itens()[tabela.nome].insert(grupo, std::move(novo));
    } else if (lido->inteiro && temCampo) {
        Pede(tabela, linha);
    }
    nova->grupo = *lido;
    campo = lido->posicao.value(linha, -1);
    lida = std::move(nova);
}

Moeda LinhaOutraFicha::Celula(const FichaEmMontagem &montagem, int periodo) const {
    const TabelaLida &tabela = *lida->tabela;
    ChaveRegistro chave;
    if (tabela.porColuna)
        chave.coluna = colunaValor;
    if (tabela.porTrimestre)
        chave.trimestre = TrimestreDosRegistros(montagem, periodo);
    if (tabela.porMes)
        chave.mes = periodo;
    const auto registro = lida->grupo.registros.constFind(chave);
    if (registro == lida->grupo.registros.constEnd())
        return Moeda();
    if (campo < 0)
        throw ErroZovi(Erro::CampoNaoEncontrado, "Item não encontrado nesta coleção: " +
                                                     tabela.tabela + "." + CampoDaLinha(linha));
    return registro->at(campo);
}

Moeda CelulaOutraFicha(const FichaEmMontagem &montagem, const QString &ficha, int linha,
                       int colunaValor, int periodo) {
    return LinhaOutraFicha(ficha, linha, colunaValor).Celula(montagem, periodo);
}

RegistrosLidos::RegistrosLidos(const QString &sql, const QVariantList &valores) {
    PercorreConsulta(sql, valores,
                     [this](const LinhaConsulta &q) { registros.append(q.record()); });
}

} // namespace zovi
