#include "verification/limitesFichas05a18.h"

#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "store/tipoPeriodo.h"

namespace zovi {

void DefineLimitesFichas05a18(PassoLimite &passo) {
    struct Fichas {
        const char *ficha;
        void (*verifica)();
        void (*inicio)();
    };
    static const Fichas fichas[] = {
        {"05", LimitesFicha05, nullptr},
        {"06", LimitesFicha06, nullptr},
        {"07", LimitesFicha07, nullptr},
        {"08", LimitesFicha08, nullptr},
        {"09", LimitesFicha09, InicioLimitesFicha09},
        {"10", LimitesFicha10, nullptr},
        {"11", LimitesFicha11, InicioLimitesFicha11},
        {"12", LimitesFicha12, InicioLimitesFicha12},
        {"13", LimitesFicha13, nullptr},
        {"14", LimitesFicha14, InicioLimitesFicha14},
        {"15", LimitesFicha15, InicioLimitesFicha15},
        {"16", LimitesFicha16, nullptr},
        {"17", LimitesFicha17, InicioLimitesFicha17},
        {"18", LimitesFicha18, InicioLimitesFicha18},
        {"56", LimitesFicha56, nullptr},
    };
    for (const Fichas &f : fichas)
        if (passo.ficha == f.ficha) {
            passo.verifica = f.verifica;
            if (f.inicio)
                passo.inicio = f.inicio;
        }
}

namespace limites {

Lugar NoPeriodo(int coluna) {
    return {RotuloPeriodoVerificado, coluna};
}
Lugar NoRotulo(const QString &rotulo) {
    return {rotulo, {}};
}

void Registra(const QString &codigo, const Lugar &lugar, int linha) {
    GravaPendencia(codigo, FichaVerificada, lugar.sequencia, linha, lugar.coluna);
}

void RegistraFicha(const QString &codigo, const QString &ficha) {
    GravaPendencia(codigo, ficha);
}

int PeriodoTransportado(int periodo) {
    // A sheet shown as one annual column keeps its carried values under that column's period.
    const bool anual = RegDeclaracao.In_Forma_Apuracao == "1" &&
                       Periodicidade(ConsultaDicionarioFicha(FichaVerificada,
                                                             ValorFicha::In_Mensal_Trimestral_Anual)
                                         .toString()) == Periodicidade::PorApuracao;
    return anual ? 1 : periodo;
}

Moeda Transportado(int linha, int coluna, int periodo) {
    return LeValorTransporte(linha, coluna, PeriodoTransportado(periodo));
}

void ConfereTransportes(const TabelaLimites &tabela, int coluna, int periodo, const Lugar &lugar,
                        std::initializer_list<Transportada> linhas) {
    for (const Transportada &t : linhas) {
        const Moeda valor = LeValorLinha(tabela, t.linha, coluna);
        const Moeda transportado = Transportado(t.linha, coluna, periodo);
        if (valor != transportado)
            Registra("001430", lugar, t.linha);
        const bool marca = t.quando == Quando::Abaixo  ? valor < transportado
                           : t.quando == Quando::Acima ? valor > transportado
                                                       : valor != transportado;
        if (marca)
            MarcaParametroValor(t.pv);
    }
}

void ConfereTransportes(const TabelaLimites &tabela, int coluna, int periodo, const Lugar &lugar,
                        std::initializer_list<int> linhas) {
    for (const int linha : linhas)
        ConfereTransportes(tabela, coluna, periodo, lugar, {Transportada{linha}});
}

bool AcimaDaTaxa(Moeda valor, double taxa, Moeda base, double folga) {
    return valor.ParaDouble() > taxa * base.ParaDouble() + folga;
}

Moeda SomaTrimestre(int ficha, const QString &expressao, int trimestre, int coluna) {
    if (coluna > 0)
        return SomaCampoDeclaracao(aTabelasFichas.at(size_t(ficha)), expressao,
                                   "In_Coluna = ? AND In_Trimestre = ?", {coluna, trimestre});
    return SomaCampoDeclaracao(aTabelasFichas.at(size_t(ficha)), expressao, "In_Trimestre = ?",
                               {trimestre});
}

bool PeriodoIniciaDepoisDeJaneiro() {
    const QString inicio = RegDeclaracao.Da_Periodo_Inicial.texto();
    return (AnoVerificado + inicio.mid(2, 2) + inicio.left(2)).toLongLong() >
           (AnoCalendario + "0101").toLongLong();
}

int PrimeiroTrimestrePeriodo() {
    return int(RegDeclaracao.In_Trimestres_Periodo.texto().indexOf('1')) + 1;
}

} // namespace limites

} // namespace zovi
