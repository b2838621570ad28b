#include "support/baseTeste.h"

#include "store/consulta.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zovi;

namespace {

// Whatever a place held before, the value written there reads as QVariant::fromValue makes it:
// its type, its nullness and its value, and binding it binds the same.
TEST(PoeNoLugar, DeixaOValorQueFromValueFaria) {
    const QVariant lugares[] = {
        QVariant(),
        QVariant(QMetaType::fromType<qlonglong>()), // a Null of the same type
        QVariant::fromValue(qlonglong(7)),
        QVariant(3.5),
        QVariant(2),
        QVariant(QString("x")),
        QVariant(QString()),
        QVariant(true),
    };
    struct Valor {
        const char *nome;
        std::function<void(QVariant &)> poe;
        QVariant esperado;
    };
    const QString texto = "11";
    const Valor valores[] = {
        {"qlonglong", [](QVariant &v) { PoeNoLugar(v, qlonglong(-1234567890123)); },
         QVariant::fromValue(qlonglong(-1234567890123))},
        {"qlonglong 0", [](QVariant &v) { PoeNoLugar(v, qlonglong(0)); },
         QVariant::fromValue(qlonglong(0))},
        {"double", [](QVariant &v) { PoeNoLugar(v, 12.5); }, QVariant::fromValue(12.5)},
        {"double -0", [](QVariant &v) { PoeNoLugar(v, -0.0); }, QVariant::fromValue(-0.0)},
        {"int", [](QVariant &v) { PoeNoLugar(v, 9); }, QVariant::fromValue(9)},
        {"QString", [&texto](QVariant &v) { PoeNoLugar(v, texto); }, QVariant::fromValue(texto)},
        {"QString vazio", [](QVariant &v) { PoeNoLugar(v, QString()); },
         QVariant::fromValue(QString())},
    };
    for (const QVariant &antes : lugares) {
        for (const Valor &valor : valores) {
            QVariant lugar = antes;
            valor.poe(lugar);
            const QString caso = QString("%1 sobre %2").arg(valor.nome, antes.typeName());
            EXPECT_EQ(lugar.typeId(), valor.esperado.typeId()) << caso.toStdString();
            EXPECT_EQ(lugar.isNull(), valor.esperado.isNull()) << caso.toStdString();
            EXPECT_EQ(lugar, valor.esperado) << caso.toStdString();
            EXPECT_TRUE(MesmoValorLigado(lugar, valor.esperado)) << caso.toStdString();
        }
    }
}

} // namespace
