#include "apoioMotor.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/criticasGenericas.h"
#include "sheets/engine/dicionarioLinhas.h"

namespace zovi::teste {
namespace {

class CriticasGenericas : public TesteMotor {
protected:
    void Monta(const QString &ficha, QVariantMap mudancas = {}) {
        QVariantMap perfil = PerfilDeclaracao();
        perfil.insert(mudancas);
        Declaracao(perfil);
        Monta_Ficha_Oculta(ficha, ApresentacaoTela);
        ASSERT_EQ(FichaCarregada, ficha);
    }
};

TEST_F(CriticasGenericas, RotuloDaColunaPorFichaEApuracao) {
    struct Caso {
        QString ficha;
        QVariantMap perfil;
        int coluna;
        QString rotulo;
    };
    const QVariantMap anual = {{"In_Forma_Apuracao", "1"}};
    const QVariantMap ruralTrimestral = {{"In_AtivRural", "1"}};
    const QVariantMap ruralAnual = {{"In_AtivRural", "1"}, {"In_Forma_Apuracao", "1"}};
    const QVariantMap estimativa = {{"In_Periodos_Estimativa", "0101"}};
    const QList<Caso> casos = {
        {"05A", {}, 5, "2º Trimestre - Parcelas Não Dedutíveis"},
        {"05A", {}, 2, "1º Trimestre - Total"},
        {"04A", anual, 2, "Total"},
        {"05A", anual, 3, "Parcelas Não Dedutíveis"},
        {"05A", estimativa, 4, "1º Período - Total"},
        {"06A", anual, 2, ""},
        {"06A", {}, 3, "2º Trimestre"},
        {"09AR", ruralTrimestral, 3, "1º Trimestre - Atividade Rural"},
        {"06AR", ruralAnual, 2, "Atividade Geral"},
        {"22A", {}, 4, "Março"},
        {"20", {{"In_PisPasepCofinsRegimeCumulativo", "2"}}, 5, "Fevereiro"},
        {"14A", {{"In_Forma_Tributacao", "2"}}, 3, "2º Trimestre"},
        {"45A", {}, 2, "Ano Imediatamente Anterior"},
        {"45A", {}, 3, "Ano da Declaração"},
        {"17", anual, 2, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.ficha + " coluna " + QString::number(c.coluna)).toStdString());
        Monta(c.ficha, c.perfil);
        EXPECT_EQ(RotuloColunaCritica(c.ficha, c.coluna), c.rotulo);
    }
}

} // namespace
} // namespace zovi::teste
