#include "sheets/engine/adicionalIR.h"

#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/estadoFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"

namespace zovi {

namespace {

constexpr Moeda AliquotaAdicional = Taxa(1000); // 10 %

bool Marcado(const QString &flags, int posicao) {
    return posicao >= 1 && posicao <= flags.size() && flags[posicao - 1] == '1';
}

int MesInicial() {
    return RegDeclaracao.Da_Periodo_Inicial.texto().mid(2, 2).toInt();
}

int MesFinal() {
    return RegDeclaracao.Da_Periodo_Final.texto().mid(2, 2).toInt();
}

bool FormaOitoOuNove() {
    return RegDeclaracao.In_Forma_Tributacao == "8" || RegDeclaracao.In_Forma_Tributacao == "9";
}

// Months from the start of the period up to the given one with real or presumed profit.
int MesesRealOuPresumido(int ate) {
    const QString real = RegDeclaracao.In_Meses_Real;
    const QString presumido = RegDeclaracao.In_Meses_Presumido;
    int meses = 0;
    for (int m = MesInicial(); m <= ate; ++m)
        meses += Marcado(real, m) || Marcado(presumido, m);
    return meses;
}

} // namespace

int Meses_Do_Periodo(const FichaEmMontagem &montagem, int periodo, bool periodoInteiro) {
    const QString apuracao = RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL;
    const int inicio = MesInicial();
    if (!FormaOitoOuNove() || !Marcado(apuracao, periodo)) {
        if (RegDeclaracao.In_Forma_Apuracao == "2" ||
            montagem.TipoPeriodo == Periodicidade::Trimestral)
            return 3 * periodo - 2 >= inicio ? 3 : 3 * periodo - inicio + 1;
        if (!periodoInteiro)
            return MesesRealOuPresumido(MesFinal());
        return MesFinal() - inicio + 1;
    }
    // Quarters of real profit with monthly estimates, counted back to the last other one.
    if (apuracao.mid(0, 3) == "141")
        return 7 - inicio;
    if (apuracao.mid(1, 3) == "141")
        return 6;
    int anterior = periodo;
    while (anterior > 0 && Marcado(apuracao, anterior))
        --anterior;
    int meses = 0;
    for (int q = anterior + 1; q <= periodo; ++q)
        meses += 3 * q - 2 < inicio ? 3 * q - inicio + 1 : 3;
    return meses;
}

int Meses_Com_Balancete(int mes) {
    if (!FormaOitoOuNove())
        return MesesRealOuPresumido(mes);
    const QString real = RegDeclaracao.In_Meses_Real;
    int parada = 0;
    if (RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL.texto().mid(1, 3) != "141") {
        for (int m = mes; m >= 1; --m) {
            if (m <= real.size() && real[m - 1] == '0') {
                parada = m;
                break;
            }
        }
    }
    int meses = 0;
    for (int m = parada + 1; m <= mes; ++m)
        meses += Marcado(real, m);
    return meses;
}

Moeda Calcula_Adicional_IR(const FichaEmMontagem &montagem, Moeda base, int periodo,
                           bool periodoInteiro) {
    const int meses = Meses_Do_Periodo(montagem, periodo, periodoInteiro);
    if (meses < 0 || meses > 255)
        throw ErroZovi(Erro::Estouro, "Estouro");
    const Moeda limite = Produto({LimiteMensalAdicional, Moeda::DeInteiro(meses)});
    if (limite >= base)
        return Moeda();
    return Produto({base - limite, AliquotaAdicional});
}

} // namespace zovi
