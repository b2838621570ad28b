/*
 * Checks two things about sheets built without a window: the label RotuloColunaCritica gives a
 * grid column, and the rows Criticas_Genericas writes to ERRO_PENDENCIA when a computed line
 * exceeds the accepted range. Both tests go through Monta, which creates a declaration from a
 * changed default profile and then builds the sheet into the fixture's montagem. The range test
 * next writes texts straight into ArrayGrid, runs the check and reads the table back.
 */
#include "apoioMotor.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/criticasGenericas.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "store/consulta.h"

#include <QSqlQuery>

namespace zovi::teste {
namespace {

class CriticasGenericas : public TesteMotor {
protected:
    void Monta(const QString &ficha, QVariantMap mudancas = {}) {
        QVariantMap perfil = PerfilDeclaracao();
        // Inserting a map replaces the answers already under the same keys, so mudancas wins over
        // the default profile.
        perfil.insert(mudancas);
        Declaracao(perfil);
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(montagem.FichaCarregada, ficha);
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
    // In these rows the first period starts at column 2. Quarterly 05A has two columns a quarter,
    // so column 5 is the second column of the second quarter; 22A has one a month, so column 4 is
    // Março. An empty label is expected where an annual sheet has a single column with nothing to
    // tell apart.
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
        EXPECT_EQ(RotuloColunaCritica(montagem, c.ficha, c.coluna), c.rotulo);
    }
}

TEST_F(CriticasGenericas, ValorForaDoIntervaloViraPendencia) {
    Monta("22A", {{"In_PisPasepCofinsRegimeCumulativo", "1"}});
    const int marco = 4;
    // Line 24 adds lines 1 to 9, line 32 lines 25 to 31: the check evaluates them again.
    montagem.ArrayGrid(montagem.LinhaDoItem(1), marco) = "999.999.999.999,99";
    montagem.ArrayGrid(montagem.LinhaDoItem(2), marco) = "0,00";
    Criticas_Genericas(montagem, "22A");
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA").toInt(), 0);

    montagem.ArrayGrid(montagem.LinhaDoItem(2), marco) = "0,01";
    montagem.ArrayGrid(montagem.LinhaDoItem(27), marco) = "999.999.999.999,99";
    montagem.ArrayGrid(montagem.LinhaDoItem(29), marco) = "1,00";
    Criticas_Genericas(montagem, "22A");
    QSqlQuery q = Executa("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha FROM "
                          "ERRO_PENDENCIA ORDER BY Co_Linha");
    QStringList pendencias;
    while (q.next())
        pendencias.append(QStringList{q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).toString(), q.value(3).toString()}
                              .join('|'));
    EXPECT_EQ(pendencias,
              QStringList({"001450|22A|Março - Linha 24|24", "001450|22A|Março - Linha 32|32"}));
}

} // namespace
} // namespace zovi::teste
