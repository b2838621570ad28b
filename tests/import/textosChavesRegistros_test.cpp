#include "import/leituraEmCurso.h"
#include "import/records/chavesRegistros.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "support/importacaoTeste.h"

#include <climits>

#include <gtest/gtest.h>

namespace zovi {
namespace {

const QString CNPJTextos = "11222333000181";

class TextosChaves : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        teste::DeclaracaoDasChaves(CNPJTextos, leitura);
    }
};

// The duplicate key of a child record, as the record's start, the parent's sequence in decimals
// and blanks: for any sequence, and for a record shorter than its start.
TEST_F(TextosChaves, ChildKeyOfAnySequenceAndLength) {
    const QString inteiro = "R40 0001" + CNPJTextos + "00ABCDEF";
    const QString curto = "R40 0001";
    struct Caso {
        const char *tipo;
        qsizetype inicio, brancos;
        bool comSequencia;
    };
    const Caso casos[] = {{"R40", 24, 2, true},
                          {"R44", 24, 2, true},
                          {"R54", 23, 4, true},
                          {"R49", 24, 6, false},
                          {"R04", 24, 6, false}};
    for (const int sequencia : {0, 7, 12345, -3, INT_MAX, INT_MIN})
        for (const Caso &c : casos)
            for (const QString &base : {inteiro, curto}) {
                SCOPED_TRACE(
                    QString("%1 %2 %3").arg(c.tipo).arg(sequencia).arg(base.size()).toStdString());
                leitura.SequenciaPai = sequencia;
                const QString registro = c.tipo + base.mid(3);
                const QString esperada = registro.left(c.inicio) +
                                         (c.comSequencia ? QString::number(sequencia) : QString()) +
                                         QString(c.brancos, u' ');
                const QString chave = ChaveDuplicataTXT(leitura, registro);
                EXPECT_EQ(chave, esperada);
                EXPECT_FALSE(chave.isNull());
            }
}

// The error rows' key follows each record, whatever came before: of the same type, another, a
// record too short for a type, an empty one.
TEST_F(TextosChaves, ErrorKeyIsTheRecordsStartEachTime) {
    const QString registros[] = {"R06 0101" + CNPJTextos + "00",
                                 "R06 0102" + CNPJTextos + "00",
                                 "R20 0101" + CNPJTextos + "00",
                                 "R2",
                                 "R2",
                                 "R20 0101" + CNPJTextos + "00",
                                 QString(""),
                                 "R06 0101" + CNPJTextos + "00"};
    for (const QString &r : registros) {
        SCOPED_TRACE(r.toStdString());
        CriticaChaveTXT(leitura, r);
        EXPECT_EQ(leitura.ChaveErro, r.left(3));
        EXPECT_EQ(leitura.ChaveErro.isNull(), r.left(3).isNull());
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

// A record cut before its situation and amendment marks, or with other characters there, has
// those fields found at fault; a record that has them right has none.
TEST_F(TextosChaves, SituationAndAmendmentMarksOfShortAndOddRecords) {
    struct Caso {
        const char *nome;
        QString registro;
        QStringList erros;
    };
    const QList<Caso> casos = {
        {"whole", "R06 0101" + CNPJTextos + "00", {}},
        {"no marks", "R06 0101" + CNPJTextos, {"00007|R06|06|900240|2", "00007|R06|07|900240|2"}},
        {"one mark", "R06 0101" + CNPJTextos + "0", {"00007|R06|07|900240|2"}},
        {"letters",
         "R06 0101" + CNPJTextos + "AB",
         {"00007|R06|06|900240|2", "00007|R06|07|900240|2"}},
        {"other values",
         "R06 0101" + CNPJTextos + "12",
         {"00007|R06|06|900200|2", "00007|R06|07|900210|2"}},
        {"list sheet",
         "R37 0001" + CNPJTextos + "1 ",
         {"00007|R37|05|900200|2", "00007|R37|06|900240|2"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CriticaChaveTXT(leitura, c.registro), c.erros.isEmpty() ? 0 : -1);
        EXPECT_EQ(Erros(0), c.erros);
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

// The key looked up is kept trimmed, and the caller's text stays as it was given.
TEST_F(TextosChaves, LookedUpKeyIsKeptTrimmedAndTheCallersTextStays) {
    const QString chave = "  R40 0001" + CNPJTextos + "0012  ";
    const QString dada = chave;
    EXPECT_EQ(VerificaDuplicataTXT(leitura, chave), 0);
    EXPECT_EQ(chave, dada);
    EXPECT_EQ(leitura.ChaveRegistro, dada.trimmed());

    leitura.SequenciaPai = 12;
    RegistraDuplicata(leitura, "R40 0001" + CNPJTextos + "00");
    EXPECT_EQ(leitura.ChaveRegistro, "R40 0001" + CNPJTextos + "0012");
    leitura.SequenciaPai = 0;
    RegistraDuplicata(leitura, "R49 0001" + CNPJTextos + "00");
    EXPECT_EQ(leitura.ChaveRegistro, "R49 0001" + CNPJTextos + "00");
}

// A monthly record's month is checked against the declaration's period, whose months are read
// from its dates as numbers (a date cut short or of other characters reads as month 0).
TEST_F(TextosChaves, MonthOfAMonthlyRecordAgainstThePeriod) {
    struct Caso {
        const char *inicial, *final, *mes;
        bool fora;
    };
    const Caso casos[] = {
        {"0103", "3009", "02", true}, {"0103", "3009", "03", false}, {"0103", "3009", "09", false},
        {"0103", "3009", "10", true}, {"01", "3009", "05", false},   {"01AB", "3009", "05", false},
        {"0103", "30", "05", true},   {"0103", "30 9", "05", false}, {"0103", "30 4", "05", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.inicial, c.final, c.mes).toStdString());
        RegDeclaracao.Da_Periodo_Inicial = c.inicial;
        RegDeclaracao.Da_Periodo_Final = c.final;
        const QString registro = "R20 " + QString(c.mes) + "01" + CNPJTextos + "00";
        EXPECT_EQ(CriticaChaveTXT(leitura, registro), c.fora ? -1 : 0);
        EXPECT_EQ(Erros(0), c.fora ? QStringList{"00007|R20|03|900095|4"} : QStringList{});
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

} // namespace
} // namespace zovi
