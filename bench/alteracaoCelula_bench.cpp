// One edit in a typed line of the largest grid sheet: the edit check, the recomputation of the
// edited period and those after it, and the repaint of what the edit changed on screen.
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"

#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/estadoPrograma.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTableView>

#include <algorithm>

using namespace zovi;

namespace {

// Builds a temporary database with one full declaration, then configures each grid sheet in turn
// to find the one with the most cells whose first column has typed lines. Only its code and its
// count of value columns are kept.
struct AmbienteGrade {
    AmbienteGrade() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        DefineCaixa(&caixa);
        DefineMontagemIndiceFichas(MontaArvoreFichas);
        DiretorioPrograma = pasta.Caminho();
        MontaCredenciaisBanco();
        AbreBancoPrincipal();
        teste::PreparaMotorFichas();
        teste::CriaDeclaracaoCompleta(teste::PerfilCompleto(1));
        // The sheet with the most cells.
        GradeFicha nula;
        int maior = 0;
        for (const QString &ficha : teste::FichasDeGrade()) {
            FichaCorrente = ficha;
            FichaEmMontagem montagem;
            Configura_Ficha(montagem, &nula, true);
            // One column is left out of the count, as in the label below: 30 lines with
            // Nu_Max_Colunas at 5 give 30 * 4 = 120 cells.
            const int celulas =
                montagem.ArrayGrid.Linhas() * (montagem.RegConfigFicha.Nu_Max_Colunas - 1);
            // A sheet with nothing in Digitaveis is passed over, because the benchmark takes
            // first() of that list, which needs an element. Of equally large sheets the first
            // stays.
            if (celulas > maior && !montagem.ListasDaColuna(1).Digitaveis.Vazia()) {
                maior = celulas;
                fichaMaior = ficha;
                colunasMaior = montagem.QtdColunasValor;
            }
        }
    }

    teste::PastaProgramaTemporaria pasta;
    CaixaRoteirizada caixa;
    QString fichaMaior;
    int colunasMaior = 1;
};

void BM_EdicaoCelulaFichaMaior(benchmark::State &state) {
    // Static because the library may call this function several times to settle the iteration
    // count; the search runs once.
    static AmbienteGrade ambiente;
    // The search leaves FichaCorrente on the last sheet it tried, so the largest is set again.
    FichaCorrente = ambiente.fichaMaior;
    FichaEmMontagem montagem;
    const int colunasValor = ambiente.colunasMaior;
    QtGradeValores grade(montagem, 40, 2, colunasValor);
    grade.resize(1100, 600);
    grade.show();
    Configura_Ficha(montagem, &grade, true);
    montagem.GridPronto = true;
    QCoreApplication::processEvents();
    const int linha = montagem.ListasDaColuna(1).Digitaveis.Elementos().first();
    const int coluna = montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1;
    grade.DefineColunaCorrente(coluna);
    grade.MoveLinhas(linha - std::max(0, grade.LinhaCorrente()));
    int n = 0;
    for (auto _ : state) {
        // The counter makes the text differ from the pass before: "1,25", "2,25", and after
        // "999,25" comes "0,25". The comma is the decimal mark of the locale set above.
        grade.DefineTextoEditor(QString::number(++n % 1000) + ",25", 4);
        grade.ReentraLinha();
        // The paint the edit asked for, as the event loop runs it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    state.SetLabel(QString("ficha %1, %2 linhas, %3 colunas")
                       .arg(FichaCorrente)
                       .arg(montagem.ArrayGrid.Linhas())
                       .arg(montagem.RegConfigFicha.Nu_Max_Colunas - 1)
                       .toStdString());
}
BENCHMARK(BM_EdicaoCelulaFichaMaior)->Unit(benchmark::kMillisecond);

} // namespace
