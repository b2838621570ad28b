#include "sheets/engine/leiturasFichas.h"

#include "sheets/engine/trimestreRegistros.h"
#include "store/avisosMudanca.h"
#include "store/camposLinha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <memory>
#include <optional>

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
    QList<int> posicoesChaves;             // and their places in table order
    QHash<int, QString> campoDaLinha;
    QHash<int, int> posicaoDaLinha; // each line's field's place in table order
    QSet<int> linhasDeTexto;        // the lines whose field is a text field
    CamposLidos todos;              // every line's field, in table order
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
    int posicao = -1;
    for (const ColunaEsquema &c : ColunasTabela(tabela)) {
        ++posicao;
        if (CampoDeLinha(c.nome)) {
            chaves = false;
            const int linha = ItemDoCampo(c.nome);
            // The field that the line's name finds: its first, case aside.
            if (linha >= 0 && !lida->campoDaLinha.contains(linha)) {
                lida->campoDaLinha.insert(linha, c.nome);
                lida->posicaoDaLinha.insert(linha, posicao);
                if (c.DeTexto())
                    lida->linhasDeTexto.insert(linha);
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
                lida->posicoesChaves.append(posicao);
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

// The rows of a group that a load read or a save wrote, as they left them (GuardaRegistrosDaFicha):
// made a group when a line of the sheet is first read, dropped as the groups read are.
struct RegistrosGuardados {
    SelecaoDosRegistros selecao;
    std::shared_ptr<const std::vector<ValorSqlite>> valores;
    std::size_t largura = 0;
};
GuardadosPorTabela<QHash<ChaveGrupo, RegistrosGuardados>> GruposGuardados;

// The key of a row from its key fields, each given by its rank among those the table reads with
// the rows; none when a field holds no integer (the value bound for a key field is a number: such
// a row is never selected).
template <typename Campo>
std::optional<ChaveRegistro> ChaveDoRegistro(const TabelaLida &tabela, const Campo &campo) {
    ChaveRegistro chave;
    for (int i = 0; i < tabela.chavesLidas.size(); ++i) {
        const ValorSqlite lido = campo(i);
        const qint64 *valor = std::get_if<qint64>(&lido);
        if (!valor)
            return std::nullopt;
        const auto qual = tabela.chavesLidas[i];
        int &destino = qual == &TabelaLida::porColuna      ? chave.coluna
                       : qual == &TabelaLida::porTrimestre ? chave.trimestre
                                                           : chave.mes;
        destino = int(*valor);
    }
    return chave;
}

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
        const std::optional<ChaveRegistro> chave =
            ChaveDoRegistro(tabela, [&q](int i) { return q.ValorTipado(i); });
        if (!chave || lido.registros.contains(*chave))
            return; // the first row of a key is the one read
        QList<Moeda> registro;
        registro.reserve(colunas - chaves);
        for (int i = chaves; i < colunas; ++i)
            registro.append(MoedaArmazenada(q.ValorTipado(i)));
        lido.registros.insert(*chave, std::move(registro));
    });
    return lido;
}

// A cell a save wrote as the table reads it back: none when the field's affinity could change
// it (a number in a text field, a text or a real in a number field).
std::optional<Moeda> ComoLida(const ValorSqlite &valor, bool campoDeTexto) {
    if (std::holds_alternative<std::monostate>(valor))
        return Moeda();
    if (campoDeTexto ? !std::holds_alternative<QString>(valor)
                     : !std::holds_alternative<qint64>(valor))
        return std::nullopt;
    return MoedaArmazenada(valor);
}

// The group of rows a load or a save left, every line's cell of each: none when they are not the
// rows the query selects (another selection), or not as the table gives them back (a value its
// field's type changes, two rows of one key, of which the query gives first the one the
// table's order puts first).
std::optional<GrupoLido> GrupoGuardado(const TabelaLida &t, const RegistrosGuardados &guardados) {
    if (t.porDeclaracao != guardados.selecao.porDeclaracao ||
        t.porFicha != guardados.selecao.porFicha || guardados.largura == 0)
        return std::nullopt;
    GrupoLido grupo;
    grupo.inteiro = true;
    grupo.posicao = t.todos.posicao;
    struct Campo {
        std::size_t posicao;
        bool texto;
    };
    QList<Campo> campos; // in the order of t.todos
    campos.reserve(t.todos.linhas.size());
    for (const int linha : t.todos.linhas)
        campos.append(
            {std::size_t(t.posicaoDaLinha.value(linha)), t.linhasDeTexto.contains(linha)});
    const std::vector<ValorSqlite> &valores = *guardados.valores;
    const std::size_t largura = guardados.largura;
    for (std::size_t inicio = 0; inicio + largura <= valores.size(); inicio += largura) {
        const ValorSqlite *linha = valores.data() + inicio;
        const std::optional<ChaveRegistro> chave =
            ChaveDoRegistro(t, [&](int i) { return linha[std::size_t(t.posicoesChaves[i])]; });
        if (!chave || grupo.registros.contains(*chave))
            return std::nullopt;
        QList<Moeda> registro;
        registro.reserve(campos.size());
        for (const Campo &campo : std::as_const(campos)) {
            const std::optional<Moeda> valor = ComoLida(linha[campo.posicao], campo.texto);
            if (!valor)
                return std::nullopt;
            registro.append(*valor);
        }
        grupo.registros.insert(*chave, std::move(registro));
    }
    return grupo;
}

// The group of the table's rows, from those a load or a save left when they serve.
std::optional<GrupoLido> GrupoDeixado(const TabelaLida &tabela, const ChaveGrupo &grupo) {
    auto &daTabela = GruposGuardados.Itens()[tabela.nome];
    const auto guardados = daTabela.constFind(grupo);
    if (guardados == daTabela.constEnd())
        return std::nullopt;
    std::optional<GrupoLido> feito = GrupoGuardado(tabela, *guardados);
    daTabela.erase(guardados);
    return feito;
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
    if (lido == daTabela.constEnd())
        if (std::optional<GrupoLido> deixado = GrupoDeixado(tabela, grupo))
            lido = daTabela.insert(grupo, std::move(*deixado));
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

void GuardaRegistrosDaFicha(const QString &ficha, const QString &tabela,
                            const SelecaoDosRegistros &selecao,
                            std::shared_ptr<const std::vector<ValorSqlite>> valores,
                            std::size_t largura) {
    const ChaveGrupo grupo{selecao.porFicha ? ficha : QString(), RegDeclaracao.In_Declaracao};
    GruposGuardados.Itens()[tabela.toUpper()].insert(
        grupo, RegistrosGuardados{selecao, std::move(valores), largura});
}

RegistrosLidos::RegistrosLidos(const QString &sql, const QVariantList &valores) {
    PercorreConsulta(sql, valores,
                     [this](const LinhaConsulta &q) { registros.append(q.record()); });
}

} // namespace zovi
