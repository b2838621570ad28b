// The characteristic string that the change of characteristics reads position by position.
#include "declarations/perfilDeclaracao.h"

#include <gtest/gtest.h>

#include <QSqlField>
#include <QSqlRecord>

using namespace zovi;

namespace {

QSqlRecord Registro(const QList<QPair<QString, QVariant>> &colunas) {
    QSqlRecord registro;
    for (const auto &[nome, valor] : colunas) {
        QSqlField campo(nome, QMetaType(QMetaType::QString));
        campo.setValue(valor);
        registro.append(campo);
    }
    return registro;
}

TEST(PerfilDeclaracao, CaracteristicasGuardamAsPosicoesComValoresNulosOuCurtos) {
    struct Caso {
        const char *nome;
        QList<QPair<QString, QVariant>> colunas;
    };
    const Caso casos[] = {
        {"completa",
         {{"In_Forma_Tributacao", "1"},
          {"In_Forma_Apuracao", "2"},
          {"In_Tipo_Entidade_Imunes_Isentas", "11"},
          {"In_Retificadora", "1"},
          {"In_Trimestres_Apuracao_IR_CSLL", "2222"},
          {"In_RET", "1"}}},
        {"nulos e curtos",
         {{"In_Forma_Tributacao", "1"},
          {"In_Forma_Apuracao", QVariant()},
          {"In_Tipo_Entidade_Imunes_Isentas", "1"},
          {"In_Retificadora", "1"},
          {"In_Trimestres_Apuracao_IR_CSLL", "22"},
          {"In_RET", "1"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto =
            CaracteristicasDeclaracao(CodigosDeclaracao::DoRegistro(Registro(c.colunas)), "REC");
        ASSERT_EQ(texto.size(), 35 + 3);
        EXPECT_EQ(texto.mid(0, 1), "1");
        EXPECT_EQ(texto.mid(6, 1), "1") << "In_Retificadora at position 7";
        EXPECT_EQ(texto.mid(21, 1), "1") << "In_RET at position 22";
        EXPECT_TRUE(texto.endsWith("REC"));
    }
}

} // namespace
