/*
 * Checks how a periodicity text becomes a type and which layout of rows and columns that type
 * implies. A single table drives the test: its rows pair a text with the expected answers, and the
 * loop builds the object from the text and compares them one after the other.
 */
#include "store/tipoPeriodo.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

// Each dictionary text and what the program asks of it; an unknown or padded text has no periods.
TEST(TipoPeriodo, LetrasDoDicionario) {
    using P = Periodicidade;
    struct Caso {
        const char *letras;
        P::Tipo tipo;
        // The last two flags are the answers of UmaColunaAnual for true and for false. "A" and "G"
        // say yes to both, while "TA" and the unrecognised texts say yes to true alone.
        bool porMes, linhasTrimestre, linhasMes, emBranco, anualNaAnual, anualNaTrimestral;
        // These differ from tipo only for "TA", in either case of letters: it resolves to Anual
        // for true and to Trimestral for false.
        P::Tipo naAnual, naTrimestral;
    };
    const Caso casos[] = {
        {"M", P::Mensal, true, false, true, true, false, false, P::Mensal, P::Mensal},
        {"D", P::MensalD, true, false, false, false, false, false, P::MensalD, P::MensalD},
        {"DM", P::MensalDM, true, false, false, false, false, false, P::MensalDM, P::MensalDM},
        {"T", P::Trimestral, false, true, false, true, false, false, P::Trimestral, P::Trimestral},
        {"A", P::Anual, false, true, false, true, true, true, P::Anual, P::Anual},
        {"TA", P::PorApuracao, false, true, false, true, true, false, P::Anual, P::Trimestral},
        {"ta", P::PorApuracao, false, true, false, true, true, false, P::Anual, P::Trimestral},
        {"G", P::Geral, false, false, false, false, true, true, P::Geral, P::Geral},
        {"", P::Nenhuma, false, false, false, false, true, false, P::Nenhuma, P::Nenhuma},
        {"T ", P::Nenhuma, false, false, false, false, true, false, P::Nenhuma, P::Nenhuma},
        {"MT", P::Nenhuma, false, false, false, false, true, false, P::Nenhuma, P::Nenhuma},
    };
    for (const Caso &c : casos) {
        // The quotes keep the empty and the padded text visible in a failure message.
        SCOPED_TRACE(std::string("'") + c.letras + "'");
        const P p(QString::fromLatin1(c.letras));
        EXPECT_EQ(p.Valor(), c.tipo);
        EXPECT_EQ(p.ColunasPorMes(), c.porMes);
        EXPECT_EQ(p.LinhasPorTrimestre(), c.linhasTrimestre);
        EXPECT_EQ(p.LinhasPorMes(), c.linhasMes);
        EXPECT_EQ(p.ComLinhasEmBranco(), c.emBranco);
        // Derived from linhasTrimestre: types without quarterly rows, Nenhuma among them, answer
        // In_Mes.
        EXPECT_EQ(p.ColunaPeriodo(), c.linhasTrimestre ? "In_Trimestre" : "In_Mes");
        EXPECT_EQ(p.UmaColunaAnual(true), c.anualNaAnual);
        EXPECT_EQ(p.UmaColunaAnual(false), c.anualNaTrimestral);
        EXPECT_EQ(p.NaApuracao(true).Valor(), c.naAnual);
        EXPECT_EQ(p.NaApuracao(false).Valor(), c.naTrimestral);
    }
}

} // namespace
