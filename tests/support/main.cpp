// Test main: an offscreen Qt application with the program's locale.
#include "app/alocador.h"
#include "app/composicao.h"
#include "printing/sheets/impressorasInstaladas.h"
#include "shell/arvoreFichas.h"
#include "shell/windows/aplicacaoProtegida.h"
#include "store/alteracaoCaracteristicas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <optional>

namespace {
// Set to the home folder of the run that made it.
constexpr char VarCasaTeste[] = "ZOVI_TESTE_CASA";
} // namespace

int main(int argc, char **argv) {
    zovi::ReservaMemoriaAlocador();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests write nothing into the real home folder (where the PDF printer of a machine
    // without printers writes, for one). A child run of this program keeps its parent's: it may
    // be killed, and could not remove its own.
    std::optional<QTemporaryDir> casa;
    if (!qEnvironmentVariableIsSet(VarCasaTeste)) {
        casa.emplace(QDir::temp().filePath("zovi-casa-XXXXXX"));
        qputenv("HOME", QFile::encodeName(casa->path()));
        qputenv(VarCasaTeste, QFile::encodeName(casa->path()));
    }
    // As the start does: no exception leaves an event's handler.
    zovi::AplicacaoProtegida app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // As the start does: the store rebuilds the sheet index through the tree of sheets.
    zovi::DefineMontagemIndiceFichas(zovi::MontaArvoreFichas);
    // As the start does: the sheet printers in the dispatch of the declaration print.
    zovi::InstalaImpressorasFichas();
    // As the start does: the jobs of the printing progress box.
    zovi::InstalaTrabalhosImpressao();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
