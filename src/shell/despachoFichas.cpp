#include "shell/despachoFichas.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"

#include <QHash>
#include <QList>
#include <QPair>

namespace zovi {

namespace {

const QString UmaColuna = "frmGenericoUmaColuna";
const QString DuasColunas = "frmGenericoDuasColunas";
const QString DuasColunasMensal = "frmGenericoDuasColunasMensal";
const QString Estimativa = "frmGenericoEstimativa";
const QString Bound = "frmGenericoBound";
constexpr int AjudaMantida = 0;

// One row per sheet number: the window and the help of every variant not named in the lists.
struct LinhaDespacho {
    LinhaDespacho(QString janela, QList<QPair<QString, QString>> janelas = {},
                  int ajuda = AjudaMantida, QList<QPair<QString, int>> ajudas = {})
        : janela(std::move(janela)), janelas(std::move(janelas)), ajuda(ajuda),
          ajudas(std::move(ajudas)) {}

    QString janela;
    QList<QPair<QString, QString>> janelas; // variant, window
    int ajuda;
    QList<QPair<QString, int>> ajudas; // variant, help topic
};

const QHash<QString, LinhaDespacho> &TabelaDespacho() {
    static const QHash<QString, LinhaDespacho> tabela = {
        {"01", {"frmDadContr", {}, 7101}},
        {"02", {"frmDadPJ", {}, 7102}},
        {"03", {"frmDadRepre", {}, 7103}},
        {"04",
         {UmaColuna,
          {{"04A", DuasColunas}, {"04AR", DuasColunas}},
          7205,
          {{"04C", 8290}, {"04B", 8205}}}},
        {"05", {DuasColunas, {}, 7206, {{"05C", 8294}, {"05B", 8206}}}},
        {"06", {UmaColuna, {{"06AR", DuasColunas}}, 7207, {{"06C", 8298}, {"06B", 8207}}}},
        {"07", {UmaColuna, {}, 7208}},
        {"08", {UmaColuna, {}, 7209}},
        {"09", {UmaColuna, {{"09AR", DuasColunas}}, 7210, {{"09C", 8302}, {"09B", 8300}}}},
        {"10", {UmaColuna, {}, 7211}},
        {"11", {Estimativa, {}, 7212}},
        {"12", {UmaColuna, {}, 7213, {{"12B", 8304}}}},
        {"13", {UmaColuna, {}, 7232}},
        {"14", {UmaColuna, {}, 7214}},
        {"15", {UmaColuna, {}, 7215}},
        {"16", {Estimativa, {}, 7329}},
        {"17", {DuasColunas, {{"17", UmaColuna}}, 7330}},
        {"18", {UmaColuna, {}, AjudaMantida, {{"18A", 7331}, {"18B", 7332}}}},
        {"19", {"frmRET_CalculoImposto", {}, 7865}},
        {"20", {DuasColunasMensal, {}, 8208}},
        {"21", {DuasColunasMensal, {}, 8210}},
        {"22", {UmaColuna, {}, AjudaMantida, {{"22A", 7432}, {"22B", 7433}, {"22C", 8212}}}},
        {"23",
         {UmaColuna,
          {},
          AjudaMantida,
          {{"23A", 7434},
           {"23B", 8214},
           {"23C", 8216},
           {"23D", 8218},
           {"23E", 8220},
           {"23F", 5000},
           {"23G", 5100},
           {"23H", 5200},
           {"23I", 5300},
           {"23J", 5350}}}},
        {"24", {DuasColunasMensal, {}, 8222}},
        {"25", {DuasColunasMensal, {}, 8224}},
        {"26", {UmaColuna, {}, AjudaMantida, {{"26A", 8226}, {"26B", 8228}, {"26C", 8230}}}},
        {"27",
         {UmaColuna,
          {},
          AjudaMantida,
          {{"27A", 8232},
           {"27B", 8234},
           {"27C", 8236},
           {"27D", 8238},
           {"27E", 8240},
           {"27F", 5400},
           {"27G", 5500},
           {"27H", 5600},
           {"27I", 5700},
           {"27J", 5750}}}},
        {"28", {"frmIPIEstabelecimento", {}, 7634}},
        {"29", {"frmApuracaoIPI", {}, 7635}},
        {"30", {"frmIPIGenericoTresColunas", {}, 7636}},
        {"31", {"frmIPIGenericoTresColunas", {}, 7637}},
        {"32", {Bound, {}, 7638}},
        {"33", {Bound, {}, 7639}},
        {"34", {Bound, {}, 7640}},
        {"35", {Bound, {}, 7641}},
        {"36", {"frmIncentivosFiscais", {}, 7216}},
        {"37", {Bound, {}, 7217}},
        {"38", {UmaColuna, {{"38A", "frmResumoEntradaSaida"}}, 8242, {{"38A", 7218}}}},
        {"39", {"frmTC_ExpImp", {}, 7219}},
        {"40", {Bound, {}, 7220}},
        {"41", {"frmTC_ExpImp", {}, 7221}},
        {"42", {Bound, {}, 7222}},
        {"43", {"frmLE_LucroExterior", {}, 7223}},
        {"44", {"frmLE_Resultado", {}, 7224}},
        {"45", {DuasColunas, {}, 7225, {{"45C", 9999}, {"45D", 9999}, {"45B", 8244}}}},
        {"46", {DuasColunas, {}, 7226, {{"46C", 9999}, {"46D", 9999}, {"46B", 8246}}}},
        {"47", {UmaColuna, {}, 7227}},
        {"48", {UmaColuna, {}, 7853}},
        {"49", {"frmIdentificacaoSocios", {}, 8248}},
        {"50",
         {"",
          {{"50A", "frmRendimentosSocios"}, {"50B", "frmRendimentosDirigentes"}},
          AjudaMantida,
          {{"50A", 7850}, {"50B", 7855}}}},
        {"51", {Bound, {}, 7851}},
        {"52", {"frmDadosSucessora", {}, 8250}},
        {"53", {Bound, {}, 7856}},
        {"54", {"frmBE_RelBensExterior", {}, 7888}},
        {"55", {Bound, {}, 7852}},
        {"56",
         {"",
          {{"56A", "frmInformacoesReal"}, {"56B", "frmInformacoesPresuArbit"}},
          AjudaMantida,
          {{"56A", 7228}, {"56B", 7230}}}},
        {"57", {UmaColuna, {}, 7854}},
        {"58", {UmaColuna, {}, 5800}},
    };
    return tabela;
}

// A sheet shown under a record of another sheet: that sheet, its table and the notice.
struct FichaDependente {
    QString pai;
    QString tabela;
    QString aviso;
};

const QHash<QString, FichaDependente> &FichasDependentes() {
    static const QHash<QString, FichaDependente> fichas = {
        {"40", {"39", "TC_ENTRADAS_SAIDAS_EXTERIOR", "Nenhuma Operação de Exportação incluída"}},
        {"42", {"41", "TC_ENTRADAS_SAIDAS_EXTERIOR", "Nenhuma Operação de Importação incluída"}},
        {"44", {"43", "LE_LUCROS_EXTERIOR", "Nenhuma Empresa incluída"}},
    };
    return fichas;
}

// Sheet 43's companies belong to the declaration alone; the other tables hold several sheets.
const QString FichaEmpresas = "43";

} // namespace

DespachoFicha JanelaDaFicha(const QString &ficha) {
    const auto linha = TabelaDespacho().constFind(ficha.left(2));
    if (ficha.size() < 2 || linha == TabelaDespacho().constEnd())
        return {};
    DespachoFicha despacho{linha->janela, {}};
    for (const auto &[variante, janela] : linha->janelas)
        if (variante == ficha)
            despacho.janela = janela;
    int ajuda = linha->ajuda;
    for (const auto &[variante, contexto] : linha->ajudas)
        if (variante == ficha)
            ajuda = contexto;
    if (ajuda != AjudaMantida)
        despacho.ajuda = ajuda;
    return despacho;
}

QString AvisoFichaImpedida(const QString &ficha) {
    const auto dependente = FichasDependentes().constFind(ficha);
    if (dependente == FichasDependentes().constEnd())
        return {};
    return ContaRegistrosFicha(dependente->pai, dependente->tabela) > 0 ? QString()
                                                                        : dependente->aviso;
}

bool FichaImpedivel(const QString &ficha) {
    return FichasDependentes().contains(ficha);
}

int ContaRegistrosFicha(const QString &ficha, const QString &tabela) {
    const QString origem = " FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?";
    if (ficha == FichaEmpresas)
        return ValorUnico("SELECT COUNT(*)" + origem, {RegDeclaracao.In_Declaracao}).toInt();
    return ValorUnico("SELECT COUNT(*)" + origem + " AND In_Ficha = ?",
                      {RegDeclaracao.In_Declaracao, ficha})
        .toInt();
}

qint64 PrimeiroRegistroFicha(const QString &ficha, const QString &tabela) {
    const QString origem = " FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?";
    const QVariant primeiro =
        ficha == FichaEmpresas
            ? ValorUnico("SELECT In_Seq_Empresa" + origem + " ORDER BY In_Seq_Empresa",
                         {RegDeclaracao.In_Declaracao})
            : ValorUnico("SELECT In_Seq_Ent_Sai" + origem + " AND In_Ficha = ? ORDER BY Nu_Ordem",
                         {RegDeclaracao.In_Declaracao, ficha});
    return primeiro.isValid() ? primeiro.toInt() : 0;
}

} // namespace zovi
