#include "import/checks/regrasCruzadas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zovi {
namespace {

std::shared_ptr<const QList<ColunaEsquema>> EsquemaDe(std::initializer_list<const char *> nomes) {
    auto colunas = std::make_shared<QList<ColunaEsquema>>();
    for (const char *nome : nomes)
        colunas->append({QString::fromLatin1(nome), "Text"});
    return colunas;
}

// The values the rules read as texts, of every type a row holds, with the spaces trimming takes.
const QVariant ValoresComoTexto[] = {QVariant(),
                                     QVariant(QMetaType(QMetaType::QString)),
                                     QVariant(QString("")),
                                     QVariant(QString("   ")),
                                     QVariant(QString("02")),
                                     QVariant(QString(" 02 ")),
                                     QVariant(QString("\t02\n")),
                                     QVariant(QStringLiteral(u"\u00a002\u3000")),
                                     QVariant(QString("0 2")),
                                     QVariant(QString("002")),
                                     QVariant(QStringLiteral(u"02\u00e9")),
                                     QVariant(2),
                                     QVariant(qlonglong(2)),
                                     QVariant(0),
                                     QVariant(2.0),
                                     QVariant(true),
                                     QVariant(QMetaType(QMetaType::LongLong))};

// The text tests read a value as its converted, trimmed text.
TEST(LeiturasCruzadas, TextTestsAgreeWithTheTrimmedText) {
    const auto colunas = EsquemaDe({"In_PF_PJ"});
    const QString ficha = "49";
    for (const QVariant &v : ValoresComoTexto) {
        SCOPED_TRACE(v.toString().toStdString() + " " + (v.typeName() ? v.typeName() : "invalid"));
        const RegistroTabela linha{colunas, {v}};
        const LinhaCritica x{ficha, linha};
        const QString texto = v.toString().trimmed();
        EXPECT_EQ(x.Vazio("In_PF_PJ"), !v.isNull() && texto.isEmpty());
        EXPECT_EQ(x.Preenchido("In_PF_PJ"), !v.isNull() && !texto.isEmpty());
        for (const char *codigo : {"02", "2", "", "0 2", "true"})
            EXPECT_EQ(x.Igual("In_PF_PJ", codigo), !v.isNull() && texto == QLatin1String(codigo))
                << codigo;
    }
}

// A list holds a value when its text holds the trimmed value; Null is in none.
TEST(LeiturasCruzadas, ListAgreesWithTheTextOfTheList) {
    for (const QVariant &v : ValoresComoTexto)
        for (const char *lista : {"1 2 3", "01 02 09", "", " ", "2", "0 2 5"}) {
            SCOPED_TRACE(lista);
            const QString texto = v.toString();
            EXPECT_EQ(NaLista(texto, lista), QString::fromLatin1(lista).contains(texto.trimmed()))
                << texto.toStdString();
            EXPECT_EQ(NaLista(v, lista),
                      !v.isNull() && QString::fromLatin1(lista).contains(texto.trimmed()))
                << texto.toStdString();
        }
}

// A list of orders read once answers as the list read at each order.
TEST(LeiturasCruzadas, ListedOrdersAgreeWithTheList) {
    for (const char *lista :
         {"23 24 25", "39 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61", "5", "", "123 7"}) {
        const OrdensListadas ordens(lista);
        for (int ordem = -2; ordem < 130; ++ordem)
            EXPECT_EQ(ordens.Contem(ordem), OrdemNaLista(ordem, lista)) << lista << " " << ordem;
    }
}

// The position of a name is remembered across rows: rows of other tables, of the same names
// in other places or other cases, or of a list equal to an earlier one, each read their own.
TEST(LeiturasCruzadas, ColumnsReadTheirOwnRowWhateverRowCameBefore) {
    const auto a = EsquemaDe({"In_PF_PJ", "Co_pais", "Linha_01", "Linha_02"});
    const auto b = EsquemaDe({"linha_02", "CO_PAIS", "in_pf_pj", "Linha_01"});
    const auto c = EsquemaDe({"Nu_CPF_CNPJ", "Linha_02"});
    const QString ficha = "49";
    const RegistroTabela linhas[] = {
        {a, {"01", "105", 1, 0}},
        {b, {2, "000", "02", 0}},
        {c, {"123", 7}},
        {EsquemaDe({"In_PF_PJ", "Co_pais", "Linha_01", "Linha_02"}), {"02", "249", 0, 3}},
        {a, {"02", "", 0, 0}},
        {b, {0, "105", "01", 5}}};
    for (int volta = 0; volta < 2; ++volta)
        for (const RegistroTabela &linha : linhas) {
            const LinhaCritica x{ficha, linha};
            EXPECT_EQ(x.Valor("In_PF_PJ"), linha.Valor(QString("In_PF_PJ")));
            EXPECT_EQ(x.Texto("Co_pais"), linha.Valor(QString("Co_pais")).toString().trimmed());
            EXPECT_EQ(x.Igual("In_PF_PJ", "02"), linha.Valor(QString("In_PF_PJ")) == "02");
            EXPECT_EQ(x.NaoZero(1), NaoZero(linha.Valor(QString("Linha_01"))));
            EXPECT_EQ(x.NaoZero(2), NaoZero(linha.Valor(QString("Linha_02"))));
            EXPECT_EQ(x.Zero(1), linha.Posicao(QString("Linha_01")) >= 0 &&
                                     !NaoZero(linha.Valor(QString("Linha_01"))));
        }
}

// The positions kept for a table answer as the row's own columns do, for every row of that table
// asked in turns with another table's: names in other cases, lines by number, names it lacks.
TEST(LeiturasCruzadas, PositionsKeptForATableReadAsTheRowsOwnColumns) {
    const auto a = EsquemaDe({"In_PF_PJ", "Co_pais", "Linha_01", "Linha_02"});
    const auto b = EsquemaDe({"linha_02", "CO_PAIS", "in_pf_pj", "Linha_01", "Linha_10"});
    const auto posicoesA = std::make_shared<PosicoesNomeadas>();
    const auto posicoesB = std::make_shared<PosicoesNomeadas>();
    const QString ficha = "49";
    const struct {
        RegistroTabela linha;
        std::shared_ptr<PosicoesNomeadas> posicoes;
    } linhas[] = {{{a, {"01", "105", 1, 0}}, posicoesA},
                  {{b, {2, "000", "02", 0, 5}}, posicoesB},
                  {{a, {"02", " 249 ", 0, 3}}, posicoesA},
                  {{b, {0, "105", "01"}}, posicoesB},
                  {{a, {}}, posicoesA}};
    for (int volta = 0; volta < 2; ++volta)
        for (const auto &[linha, posicoes] : linhas) {
            const LinhaCritica propria{ficha, linha};
            const LinhaCritica guardada{ficha, linha, posicoes};
            for (const char *nome : {"In_PF_PJ", "in_pf_pj", "Co_pais", "CO_PAIS", "Linha_02",
                                     "Linha_10", "Nu_CPF_CNPJ", ""}) {
                SCOPED_TRACE(nome);
                EXPECT_EQ(guardada.Campo(nome), propria.Campo(nome));
                EXPECT_EQ(guardada.Campo(nome).isNull(), propria.Campo(nome).isNull());
            }
            for (int nn : {1, 2, 10, 3, 0, 99, 100, -1}) {
                SCOPED_TRACE(nn);
                EXPECT_EQ(guardada.NaoZero(nn), propria.NaoZero(nn));
                EXPECT_EQ(guardada.Zero(nn), propria.Zero(nn));
            }
        }
}

} // namespace
} // namespace zovi
