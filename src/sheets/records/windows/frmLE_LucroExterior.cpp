/*
 * Builds the window that edits companies held abroad and shows their list. The constructor binds
 * two code tables, then the inputs that use them, then the list columns. While browsing, a change
 * of row publishes the row's company through SeqEmpresaCorrente. While editing, the participation
 * field is checked when it is left, and participacaoAnterior holds the text that a refusal puts
 * back.
 */
#include "sheets/records/windows/frmLE_LucroExterior.h"

#include "platform/caixaMensagem.h"
#include "sheets/records/participacoesExterior.h"
#include "shell/estadoComandos.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/vinculosDados.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zovi {

namespace {
// Position of In_Tipo_Empresa in the list given to DefineColunasGrade. TextoCelula relies on it,
// so the two must change together.
constexpr int ColunaTipoEmpresa = 1;
}

frmLE_LucroExterior::frmLE_LucroExterior(QWidget *parent)
    : JanelaRegistros(std::make_unique<ParticipacoesExterior>(),
                      "Ficha 43 - Participações no Exterior", "LE01", parent),
      le(static_cast<ParticipacoesExterior &>(familia)) {
    setObjectName("frmLE_LucroExterior");
    DaPais.setParent(this);
    DaPais.setObjectName("DaPais");
    DaClassFiscal.setParent(this);
    DaClassFiscal.setObjectName("DaClassFiscal");
    // Both tables are bound before the combos below are tied to them.
    VinculaDataTabelaCodigos(DaPais, "CB_PAIS");
    VinculaDataTabelaCodigos(DaClassFiscal, "CB_CLASSIFICACAO_FISCAL");

    TDBTNomeEmpresa = CriaCampo("TDBTNomeEmpresa", "No_Empresa", Entrada::Texto, 60);
    cmbClassifiscal = CriaLista("cmbClassifiscal", "In_Tipo_Empresa");
    // The record keeps the code in In_Tipo_Empresa while the user sees the name; TextoCelula does
    // the same translation for the list.
    VinculaComboCodigos(cmbClassifiscal, &DaClassFiscal, "No_Classificacao_Fiscal",
                        "Co_Classificacao_Fiscal");
    cmbPais = CriaLista("cmbPais", "Co_Pais");
    VinculaComboCodigos(cmbPais, &DaPais, "No_PAIS", "Co_Pais");
    tdbNVa_Participacao = CriaCampo("tdbNVa_Participacao", "Va_Participacao", Entrada::Valor, 6);
    TDBNVa_Ativo_Total = CriaCampo("TDBNVa_Ativo_Total", "Va_Ativo_Total", Entrada::Valor, 18);
    TDBNVa_Patrimonio_Liquido =
        CriaCampo("TDBNVa_Patrimonio_Liquido", "Va_Patrimonio_Liquido", Entrada::ValorComSinal, 19);
    TDBNVa_Lucros_Disponibilizados = CriaCampo("TDBNVa_Lucros_Disponibilizados",
                                               "Va_Lucros_Disponibilizados", Entrada::Valor, 18);
    TDBNVa_IR_Fonte = CriaCampo("TDBNVa_IR_Fonte", "Va_IR_Fonte", Entrada::Valor, 18);

    QGridLayout *layout = LayoutPainel();
    const QList<QPair<QString, QWidget *>> campos = {
        {"Nome da Empresa", TDBTNomeEmpresa},
        {"Tipo de Empresa", cmbClassifiscal},
        {"País", cmbPais},
        {"Participação %", tdbNVa_Participacao},
        {"Ativo Total", TDBNVa_Ativo_Total},
        {"Patrimônio Líquido", TDBNVa_Patrimonio_Liquido},
        {"Lucros Disponibilizados", TDBNVa_Lucros_Disponibilizados},
        {"IR Retido na Fonte", TDBNVa_IR_Fonte}};
    // The first three fields share the top band and the other five the one below, each label one
    // row above its input. For example i = 4, the total assets, gives column 1 with its label in
    // row 2 and its input in row 3.
    for (int i = 0; i < campos.size(); ++i) {
        const int linha = i < 3 ? 0 : 2;
        const int coluna = i < 3 ? i : i - 3;
        layout->addWidget(new QLabel(campos[i].first, Picture3), linha, coluna);
        layout->addWidget(campos[i].second, linha + 1, coluna);
    }
    layout->setColumnStretch(0, 2);

    grade->setObjectName("TDBGLE_Lucros_Exterior");
    // The company type comes as a code and is translated in TextoCelula, whereas the country
    // column is already a name column and needs no lookup here.
    DefineColunasGrade(
        {{"No_Empresa", "Nome da Empresa"},
         {"In_Tipo_Empresa", "Tipo de Empresa"},
         {"No_PAIS", "País"},
         {"Va_Participacao", "Participação %"},
         {"Va_Ativo_Total", "Ativo Total"},
         {"Va_Patrimonio_Liquido", "Patrimônio Líquido"},
         {"Va_Lucros_Disponibilizados", "Lucros Disponibilizados"},
         {"Va_IR_Fonte", "Imposto de Renda Retido na Fonte"},
         {"Va_Lucro_Liquido_Per_Base", "   Resultado do Período de Apuração (Ficha 44)"}});
    // The check answers whether the field may be left; false stands for a refused value.
    saida->AoSair(tdbNVa_Participacao, [this] { return tdbNVa_Participacao_LostFocus(); });
    // A starting value until AoIniciarEdicao takes the text of the record being edited.
    participacaoAnterior = "0";
    Conclui();
}

// Shows the name for a company type code. A code missing from the table is shown as it is, so the
// cell still tells what is stored.
QString frmLE_LucroExterior::TextoCelula(int coluna, const QVariant &valor) const {
    if (coluna == ColunaTipoEmpresa) {
        const QString codigo = valor.toString().trimmed();
        const auto linha = DaClassFiscal.BuscaPrimeiro("Co_Classificacao_Fiscal", codigo);
        return linha ? linha->value("No_Classificacao_Fiscal").toString() : codigo;
    }
    return JanelaRegistros::TextoCelula(coluna, valor);
}

QWidget *frmLE_LucroExterior::PrimeiroCampo() const {
    return TDBTNomeEmpresa;
}

// The text present when the edit starts is the first one a refusal can fall back to.
void frmLE_LucroExterior::AoIniciarEdicao() {
    participacaoAnterior = tdbNVa_Participacao->text();
}

// A row without a sequence number leaves SeqEmpresaCorrente at the company chosen before.
void frmLE_LucroExterior::AoMudarLinha() {
    const qint64 seq = familia.SeqDaLinha(LinhaCorrente());
    if (seq != 0)
        SeqEmpresaCorrente = seq;
}

// A participation above 100 is refused as soon as the field is left: the value it had comes
// back and the field keeps the focus.
bool frmLE_LucroExterior::tdbNVa_Participacao_LostFocus() {
    // Moving to the cancel button must not raise the refusal, or the user could not abandon an
    // edit that holds a bad value.
    if (QApplication::focusWidget() == cmdCancelar || !familia.Editando())
        return true;
    // Text that cannot be read as a number counts as a default Moeda. Rounding comes before the
    // check, so 100.004 is judged as 100.00.
    const Moeda participacao =
        Moeda::DeTexto(tdbNVa_Participacao->text()).value_or(Moeda()).Arredonda(2);
    if (const auto recusa = ParticipacoesExterior::CriticaParticipacaoDigitada(participacao)) {
        MensagemHabilitada = true;
        ExibeMensagem(*recusa, Caixa::Critico, {}, {}, {}, {}, {}, ModoLE);
        // The text put back is the last accepted one, not always the one the edit began with:
        // start at 30, leave with 40, then type 150, and 40 returns.
        tdbNVa_Participacao->setText(participacaoAnterior);
        return false;
    }
    // Once accepted, the typed text becomes the new fallback.
    participacaoAnterior = tdbNVa_Participacao->text();
    return true;
}

} // namespace zovi
