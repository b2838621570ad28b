/*
 * Checks and computes the balances of IPI_APURACAO_SALDO for the establishment held in
 * RegEstabelecimento. The balance and its side are derived: IPI_CalculaSaldoApurado works them out
 * from the first three lines, Critica uses the result to test the range, and CompletaRegistro puts
 * it in the record. The period of the establishment also bounds the months accepted, so
 * RegEstabelecimento has to be filled before the list is bound or a record is checked.
 */
#include "sheets/records/saldosIPI.h"

#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/moeda.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString FichaSaldos = "29";
constexpr int LimiteSaldos = 9999;
const QString UltimoMesComQuinzenas = "09";
const QString Movimento = "1";
const QString SemMovimentoCodigo = "2";
const QStringList Valores = {"Linha_01", "Linha_02", "Linha_03", "Linha_04"};

} // namespace

SaldosIPI::SaldosIPI() : ListaRegistros(ModoIPI29, FichaSaldos, "IPI_APURACAO_SALDO", "rowid") {}

SaldosIPI::Saldo SaldosIPI::IPI_CalculaSaldoApurado(Moeda anterior, Moeda debito, Moeda credito) {
    Saldo saldo;
    // With a previous credit of 100, a debit of 250 and a credit of 80 the balance is 250 - 100 -
    // 80 = 70, code "2". With a debit of 150 it is -30, code "1": the sign is kept in valor.
    saldo.valor = debito - anterior - credito;
    if (saldo.valor > Moeda()) {
        saldo.codigo = "2";
        saldo.texto = "Devedor";
    } else if (saldo.valor < Moeda()) {
        saldo.codigo = "1";
        saldo.texto = "Credor";
    } else {
        saldo.codigo = "0";
    }
    saldo.noLimite = ValorNaFaixa(saldo.valor);
    return saldo;
}

bool SaldosIPI::OfereceQuinzenas(const QString &mes) {
    // Months are two-digit texts, so comparing them as text follows the calendar: "09" is accepted
    // and "10" is not.
    return RegDeclaracao.In_Situacao_Declaracao.texto() == "0" && mes <= UltimoMesComQuinzenas;
}

QString SaldosIPI::MesInicial() {
    // The month is the third and fourth characters of the date: "01042010" gives "04".
    return RegEstabelecimento.Da_Periodo_Inicial.texto().mid(2, 2);
}

QString SaldosIPI::MesFinal() {
    return RegEstabelecimento.Da_Periodo_Final.texto().mid(2, 2);
}

int SaldosIPI::Limite() const {
    return LimiteSaldos;
}

// Linha_01, the credit brought forward, is not touched.
void SaldosIPI::SemMovimento() {
    DefineMoeda("Linha_02", Moeda());
    DefineMoeda("Linha_03", Moeda());
    DefineMoeda("Linha_04", Moeda());
    DefineValor("In_Credor_Devedor", "0");
}

void SaldosIPI::VinculaLista(ControleDados &lista) {
    // rowid is the key given to the base class. It is selected by name because * alone does not
    // bring it.
    lista.DefineFonte("SELECT rowid AS rowid, * FROM IPI_APURACAO_SALDO "
                      "WHERE In_Seq_Estabelecimento = ?",
                      {RegEstabelecimento.In_Seq_Estabelecimento}, "IPI_APURACAO_SALDO");
    lista.Atualiza();
}

QStringList SaldosIPI::ColunasGravadas() const {
    return QStringList{"In_Mes", "In_Periodo", "In_Movimento", "In_Credor_Devedor"} + Valores;
}

QHash<QString, QVariant> SaldosIPI::ValoresIniciais() const {
    QHash<QString, QVariant> valores = {
        {"In_Mes", MesInicial()}, {"In_Periodo", "00"}, {"In_Movimento", Movimento}};
    for (const QString &coluna : Valores)
        valores.insert(coluna, Moeda().ParaVariant());
    return valores;
}

QHash<QString, QVariant> SaldosIPI::ValoresDaInclusao() const {
    return {{"In_Seq_Estabelecimento", RegEstabelecimento.In_Seq_Estabelecimento}};
}

std::optional<FalhaRegistro> SaldosIPI::Critica() {
    // Comes before the checks, so that a debit or credit left from an earlier choice neither fails
    // the range test nor stays in the record.
    if (AparaBrancos(Texto("In_Movimento")) == SemMovimentoCodigo)
        SemMovimento();
    const Saldo saldo = IPI_CalculaSaldoApurado(ValorMoeda("Linha_01"), ValorMoeda("Linha_02"),
                                                ValorMoeda("Linha_03"));
    if (!saldo.noLimite)
        return FalhaRegistro{"001450", "Linha_01"};
    const QString mes = AparaBrancos(Texto("In_Mes"));
    const QString periodo = AparaBrancos(Texto("In_Periodo"));
    // The lists hold codes only: an empty choice is refused, never stored.
    if (mes.isEmpty() || mes < MesInicial() || mes > MesFinal())
        return FalhaRegistro{"290030", "In_Mes"};
    // Parts up to "03" are accepted in every month of the period. A higher one needs
    // OfereceQuinzenas: in a declaration of situation "0", "04" passes in month "09" and fails in
    // "10".
    if (periodo.isEmpty() || (periodo > "03" && !OfereceQuinzenas(mes)))
        return FalhaRegistro{"290030", "In_Periodo"};
    const QString movimento = AparaBrancos(Texto("In_Movimento"));
    if (movimento != Movimento && movimento != SemMovimentoCodigo)
        return FalhaRegistro{"290030", "In_Movimento"};
    // A record with movement needs a debit or a credit; the credit brought forward is not enough.
    if (ValorMoeda("Linha_02").EhZero() && ValorMoeda("Linha_03").EhZero() &&
        movimento == Movimento)
        return FalhaRegistro{"290010", "In_Movimento"};
    // Only a new record is counted, since in a change the stored row would find itself.
    if (Incluindo() &&
        ValorUnico("SELECT count(*) FROM IPI_APURACAO_SALDO WHERE In_Mes = ? AND In_Periodo = ? "
                   "AND In_Seq_Estabelecimento = ?",
                   {mes, periodo, RegEstabelecimento.In_Seq_Estabelecimento})
                .toInt() > 0)
        return FalhaRegistro{"290020", "In_Mes"};
    return std::nullopt;
}

// Whatever Linha_04 and the side held before is replaced, so they agree with the first three
// lines.
void SaldosIPI::CompletaRegistro() {
    const Saldo saldo = IPI_CalculaSaldoApurado(ValorMoeda("Linha_01"), ValorMoeda("Linha_02"),
                                                ValorMoeda("Linha_03"));
    DefineMoeda("Linha_04", saldo.valor);
    DefineValor("In_Credor_Devedor", saldo.codigo);
}

} // namespace zovi
