/*
 * Keeps the foreign operations of one sheet consistent with their type, 1 to 5: fields the type
 * does not use are reset, the usable ones are reported to the caller, and Ok checks what was
 * entered. LiberaCampos clears the record, applies the rules of the type and of the adjustment,
 * and returns the open fields; CamposAbertos answers the same question without touching the
 * record. AplicaAjuste is the common test behind resetting, opening and checking the adjustment
 * fields. The base class does the storing and calls Critica, AntesDeGravar and CompletaRegistro in
 * that order.
 */
#include "sheets/records/operacoesExterior.h"

#include "platform/caixaMensagem.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString FichaExportacoes = "39";
constexpr int LimiteOperacoes = 50;
constexpr int TamanhoNCM = 8;
constexpr int PrefixoNCM = 6;
constexpr int TamanhoCNC = 5;
constexpr int Bens = 1, Financeiras = 4, NaoEspecificadas = 5;
// Code columns hold "0" while nothing is chosen: Zera writes it, and Critica treats it like a
// blank.
const QString SemCodigo = "0";

const QString Tipo = "Co_Tipo_Operacao";
const QString Descricao = "No_Descricao";
const QString Total = "Va_Total";
const QString NCM = "Co_Produto_NCM";
const QString QuantidadeNCM = "Qt_produto_NCM";
const QString Unidade = "Co_Unidade_Medida";
const QString CNC = "Co_Natureza_CNC";
const QString Juros = "Va_Juros";
const QString TaxaMinima = "Va_Taxa_Juros_Minimo";
const QString TaxaMaxima = "Va_Taxa_Juros_Maximo";
const QString MoedaOperacao = "Co_Moeda";
const QString Arbitramento = "In_Op_Sujeita_Ajuste";
const QString Metodo = "In_Metodo_Ajuste";
const QString Praticado = "Va_Preco_Medio_Praticado";
const QString Apurado = "Va_Preco_Medio_Apurado";
const QString Ajuste = "Va_Ajuste";

// The columns held as money, which Zera and ValoresIniciais set to a zero Moeda instead of a text.
// It must stay below the constants it copies: they are initialized from top to bottom, and above
// them it would copy strings not yet constructed.
const QStringList Valores = {Total, Juros, TaxaMinima, TaxaMaxima, Praticado, Apurado, Ajuste};

// While this is false, NCM and CNC codes are not looked up in their tables, but Critica still
// refuses a blank one where the type requires it.
bool SituacaoNormal() {
    return RegDeclaracao.In_Situacao_Declaracao.texto() == "0";
}

} // namespace

OperacoesExterior::OperacoesExterior(const QString &ficha)
    : ListaRegistros(ModoTC, ficha, "TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai") {}

// Replaces the dictionary's limit: PodeIncluir accepts a new row while there are 49 and refuses it
// at 50.
int OperacoesExterior::Limite() const {
    return LimiteOperacoes;
}

// Blank or non-numeric text gives 0, which takes the default branches and is refused by Critica.
// Inside the class the bare name means this method, so the column constant has to be written
// zovi::Tipo.
int OperacoesExterior::Tipo() const {
    return AparaBrancos(Texto(zovi::Tipo)).toInt();
}

// Resets each column to the empty value of its own kind, the same ones ValoresIniciais uses. A
// column added to the record needs its branch here, or it falls to the empty text at the end.
void OperacoesExterior::Zera(const QStringList &colunas) {
    for (const QString &coluna : colunas) {
        if (Valores.contains(coluna))
            DefineMoeda(coluna, Moeda());
        else if (coluna == QuantidadeNCM)
            DefineValor(coluna, "0");
        else if (coluna == Arbitramento)
            DefineValor(coluna, 0);
        else if (coluna == Metodo || coluna == Unidade || coluna == MoedaOperacao)
            DefineValor(coluna, SemCodigo);
        else
            DefineValor(coluna, QString());
    }
}

void OperacoesExterior::LimpaCampos() {
    // The flag spares the record's contents once and is used up here, so the next call clears
    // again. The rules that LiberaCampos applies afterwards still run.
    if (pulaLimpeza) {
        pulaLimpeza = false;
        return;
    }
    Zera({Descricao, NCM, CNC, Total, Ajuste, Praticado, Apurado, QuantidadeNCM, Juros, TaxaMinima,
          TaxaMaxima, Metodo, Unidade, MoedaOperacao, Arbitramento});
}

// Resets what the type has no use for and leaves the rest. The local list ajuste leaves out the
// Ajuste column, which only the default branch resets here; otherwise RegraArbitramento decides
// about it.
void OperacoesExterior::InibeCampos(int tipo) {
    if (!Editando())
        return;
    const QStringList financeiros = {Juros, TaxaMinima, TaxaMaxima, CNC, MoedaOperacao};
    const QStringList bens = {NCM, QuantidadeNCM, Unidade};
    const QStringList ajuste = {Arbitramento, Metodo, Praticado, Apurado};
    switch (tipo) {
    case Bens:
        Zera(financeiros);
        break;
    case 2:
    case 3:
        Zera(bens + financeiros);
        break;
    case Financeiras:
        // Total goes too: type 4 is the one type that Critica accepts without it.
        Zera(QStringList{Descricao, Total} + bens + ajuste);
        break;
    case NaoEspecificadas:
        Zera(QStringList{Descricao} + bens + ajuste + financeiros);
        break;
    default:
        Zera(QStringList{Descricao, Total, Ajuste} + bens + ajuste + financeiros);
        break;
    }
}

// Types 4, 5 and unknown ones are out. For types 1 to 3 the adjustment depends on the Arbitramento
// mark on sheet 39 and is unconditional on the others: type 2 with the mark at 0 gives false on
// sheet 39 and true elsewhere.
bool OperacoesExterior::AplicaAjuste() const {
    const int tipo = Tipo();
    if (tipo < 1 || tipo > 3)
        return false;
    return Ficha() == FichaExportacoes ? Valor(Arbitramento).toBool() : true;
}

void OperacoesExterior::RegraArbitramento() {
    if (!Editando() || AplicaAjuste())
        return;
    // A type-5 record being changed keeps its adjustment.
    QStringList zerados = {Metodo, Praticado, Apurado};
    if (!(Alterando() && Tipo() == NaoEspecificadas))
        zerados.append(Ajuste);
    Zera(zerados);
}

// The order counts: RegraArbitramento tests the Arbitramento mark, which the two steps before it
// may have reset, and the open fields are worked out from the final record.
QSet<QString> OperacoesExterior::LiberaCampos() {
    if (!Editando())
        return {};
    LimpaCampos();
    InibeCampos(Tipo());
    RegraArbitramento();
    return CamposAbertos();
}

QSet<QString> OperacoesExterior::CamposAbertos() const {
    if (!Editando())
        return {};
    const int tipo = Tipo();
    QSet<QString> abertos = {zovi::Tipo};
    const bool caixa = Ficha() == FichaExportacoes;
    switch (tipo) {
    case Bens:
        abertos += QSet<QString>{Descricao, Total, NCM, QuantidadeNCM, Unidade};
        if (caixa)
            abertos += Arbitramento;
        break;
    case 2:
    case 3:
        abertos += QSet<QString>{Descricao, Total};
        if (caixa)
            abertos += Arbitramento;
        break;
    case Financeiras:
        abertos += QSet<QString>{Juros, TaxaMinima, TaxaMaxima, CNC, MoedaOperacao, Ajuste};
        break;
    case NaoEspecificadas:
        abertos += QSet<QString>{Total, Ajuste};
        break;
    default:
        break;
    }
    // On sheet 39 types 1 to 3 first open just the mark; these four follow once it is set.
    if (AplicaAjuste())
        abertos += QSet<QString>{Metodo, Praticado, Apurado, Ajuste};
    return abertos;
}

// Takes exactly eight characters but compares only the first six: "12345678" passes if some table
// code begins with "123456".
bool OperacoesExterior::NCMComPrefixo(const QString &ncm) const {
    return ncm.size() == TamanhoNCM &&
           ValorUnico("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE substr(CO_NBM, 1, 6) = ?",
                      {ncm.left(PrefixoNCM)})
                   .toInt() > 0;
}

bool OperacoesExterior::CNCExiste(const QString &cnc) const {
    return cnc.size() == TamanhoCNC &&
           ValorUnico("SELECT count(*) FROM CB_CNC WHERE substr(CO_NATUREZA_CNC, 1, 5) = ?", {cnc})
                   .toInt() > 0;
}

// Two degrees of answer: an unknown six-digit prefix is critical, while a known prefix with an
// unknown full code only gets an exclamation. Critica repeats just the prefix test, so the second
// case does not stop Ok. A blank code passes here and is left to Critica.
std::optional<OperacoesExterior::Aviso> OperacoesExterior::CriticaNCM(const QString &ncm) const {
    const QString codigo = AparaBrancos(ncm);
    if (!SituacaoNormal() || codigo.isEmpty())
        return std::nullopt;
    if (!NCMComPrefixo(codigo))
        return Aviso{Codigo("0180"), Caixa::Critico};
    if (ValorUnico("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE substr(CO_NBM, 1, 8) = ?", {codigo})
            .toInt() == 0)
        return Aviso{Codigo("0185"), Caixa::Exclamacao};
    return std::nullopt;
}

std::optional<OperacoesExterior::Aviso> OperacoesExterior::CriticaCNC(const QString &cnc) const {
    const QString codigo = AparaBrancos(cnc);
    if (!SituacaoNormal() || codigo.isEmpty() || CNCExiste(codigo))
        return std::nullopt;
    return Aviso{Codigo("0190"), Caixa::Critico};
}

// The table is shared between sheets, so both the declaration and the sheet select the rows.
// Larger totals come first within a type, and interest breaks ties.
void OperacoesExterior::VinculaLista(ControleDados &lista) {
    lista.DefineFonte("SELECT * FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                      "AND In_Ficha = ? "
                      "ORDER BY Co_Tipo_Operacao ASC, Va_Total DESC, Va_Juros DESC",
                      {RegDeclaracao.In_Declaracao, Ficha()}, "TC_ENTRADAS_SAIDAS_EXTERIOR");
    lista.Atualiza();
}

// The two No_ columns have no input; CompletaRegistro fills them in the buffer just before these
// columns are written.
QStringList OperacoesExterior::ColunasGravadas() const {
    return {zovi::Tipo,          Descricao,    Total,  NCM,        QuantidadeNCM, Unidade,
            "No_Unidade_Medida", CNC,          Juros,  TaxaMinima, TaxaMaxima,    MoedaOperacao,
            "No_Moeda",          Arbitramento, Metodo, Praticado,  Apurado,       Ajuste};
}

QHash<QString, QVariant> OperacoesExterior::ValoresIniciais() const {
    QHash<QString, QVariant> valores = {
        {zovi::Tipo, QString()}, {Descricao, QString()}, {NCM, QString()},
        {CNC, QString()},        {QuantidadeNCM, "0"},   {Arbitramento, 0},
        {Metodo, SemCodigo},     {Unidade, SemCodigo},   {MoedaOperacao, SemCodigo}};
    for (const QString &coluna : Valores)
        valores.insert(coluna, Moeda().ParaVariant());
    return valores;
}

// In_Ficha is what lets VinculaLista find the new row again. The order number continues the count:
// with three rows the new one gets 4.
QHash<QString, QVariant> OperacoesExterior::ValoresDaInclusao() const {
    return {{"In_Ficha", Ficha()}, {"Nu_Ordem", Quantidade() + 1}};
}

// The first failure wins, so the order of the tests decides which message the user sees. A blank
// code is tested apart from an unknown one, because the lookup is skipped when SituacaoNormal is
// false.
std::optional<FalhaRegistro> OperacoesExterior::Critica() {
    const int tipo = Tipo();
    const auto semCodigo = [this](const QString &coluna) {
        const QString codigo = AparaBrancos(Texto(coluna));
        return codigo.isEmpty() || codigo == SemCodigo;
    };
    const QString ncm = AparaBrancos(Texto(NCM));
    const QString cnc = AparaBrancos(Texto(CNC));
    const bool normal = SituacaoNormal();
    const bool ajuste = AplicaAjuste();
    // Text that cannot be read as a number counts as zero, which type 1 then refuses.
    const Moeda quantidade = Moeda::DeTexto(Texto(QuantidadeNCM)).value_or(Moeda());
    if (tipo < 1 || tipo > NaoEspecificadas)
        return FalhaRegistro{Codigo("0030"), zovi::Tipo};
    if (ValorMoeda(Total) <= Moeda() && tipo != Financeiras)
        return FalhaRegistro{Codigo("0040"), Total};
    if (tipo <= 3 && AparaBrancos(Texto(Descricao)).isEmpty())
        return FalhaRegistro{Codigo("0050"), Descricao};
    if (tipo == Bens && ncm.isEmpty())
        return FalhaRegistro{Codigo("0070"), NCM};
    if (tipo == Bens && normal && !NCMComPrefixo(ncm))
        return FalhaRegistro{Codigo("0180"), NCM};
    if (tipo == Bens && quantidade <= Moeda())
        return FalhaRegistro{Codigo("0080"), QuantidadeNCM};
    if (tipo == Bens && semCodigo(Unidade))
        return FalhaRegistro{Codigo("0090"), Unidade};
    // Tested whether or not the adjustment applies; an Apurado equal to the total is accepted.
    if (tipo <= 3 && ValorMoeda(Apurado) > ValorMoeda(Total))
        return FalhaRegistro{Codigo("0150"), Apurado};
    if (ajuste && semCodigo(Metodo))
        return FalhaRegistro{Codigo("0120"), Metodo};
    if (ajuste && ValorMoeda(Praticado) <= Moeda())
        return FalhaRegistro{Codigo("0130"), Praticado};
    if (ajuste && ValorMoeda(Apurado) <= Moeda())
        return FalhaRegistro{Codigo("0140"), Apurado};
    if (tipo == Financeiras && ValorMoeda(Juros) <= Moeda())
        return FalhaRegistro{Codigo("0060"), Juros};
    if (tipo == Financeiras && cnc.isEmpty())
        return FalhaRegistro{Codigo("0100"), CNC};
    if (tipo == Financeiras && semCodigo(MoedaOperacao))
        return FalhaRegistro{Codigo("0110"), MoedaOperacao};
    if (tipo == Financeiras && normal && !CNCExiste(cnc))
        return FalhaRegistro{Codigo("0190"), CNC};
    // One type-5 operation is allowed per declaration and sheet, so another one already stored
    // refuses this record.
    if (tipo == NaoEspecificadas) {
        QString sql = "SELECT count(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                      "AND In_Ficha = ? AND Co_Tipo_Operacao = '5'";
        QVariantList valores = {RegDeclaracao.In_Declaracao, Ficha()};
        // The type-5 operation itself may be changed.
        if (Alterando()) {
            sql += " AND In_Seq_Ent_Sai <> ?";
            valores.append(SeqEditado());
        }
        if (ValorUnico(sql, valores).toInt() > 0) {
            // The refused type is also blanked in the buffer, so Ok keeps failing until a type is
            // chosen again.
            DefineValor(zovi::Tipo, QString());
            return FalhaRegistro{Codigo("0010"), zovi::Tipo};
        }
    }
    return std::nullopt;
}

void OperacoesExterior::AntesDeGravar() {
    MostraMensagem(Codigo("0170"), Caixa::Informacao);
}

void OperacoesExterior::CompletaRegistro() {
    // The quantity is a whole number, whether the operation is included or changed.
    const Moeda quantidade = Moeda::DeTexto(Texto(QuantidadeNCM)).value_or(Moeda());
    // Bruto counts in units of 1/Escala: a quantity rounded to 13 is held as 13 times Escala, and
    // the division gives 13 back. Repeated on a retry, it starts from a whole number and yields
    // the same one.
    DefineValor(QuantidadeNCM, qlonglong(quantidade.Arredonda(0).Bruto() / Moeda::Escala));
    const QString unidade = AparaBrancos(Texto(Unidade));
    const QString moeda = AparaBrancos(Texto(MoedaOperacao));
    // Both names are looked up from the codes at every store, so a name cannot linger from a code
    // chosen earlier.
    DefineValor("No_Unidade_Medida", ValorUnico("SELECT No_Unidade_Medida FROM CB_UNIDADE_MEDIDA "
                                                "WHERE CO_UNIDADE_MEDIDA = ?",
                                                {unidade})
                                         .toString());
    DefineValor("No_Moeda",
                ValorUnico("SELECT No_Moeda FROM CB_MOEDA WHERE Co_Moeda = ?", {moeda}).toString());
}

} // namespace zovi
