/*
 * Checks AmbienteSistema on the machine the tests run on: reserving a folder for one run, then the
 * local formats, the fonts and the kind of folder it reports. A reservation belongs to the object
 * that made it and ends with that object, so the tests control its release through a unique_ptr
 * and a block.
 */
#include "platform/ambienteMaquina.h"
#include "support/pastaSomenteLeitura.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>

using namespace zovi;

namespace {

TEST(AmbienteSistema, UmaPastaSoServeAUmaExecucao) {
    QTemporaryDir pasta;
    auto primeira = std::make_unique<AmbienteSistema>();
    AmbienteSistema segunda;
    EXPECT_EQ(primeira->ReservaInstancia(pasta.path()), Reserva::Reservada);
    EXPECT_EQ(segunda.ReservaInstancia(pasta.path()), Reserva::OutraInstancia);
    // Destroying the holder frees the folder, and the object refused above can then reserve it.
    primeira.reset();
    EXPECT_EQ(segunda.ReservaInstancia(pasta.path()), Reserva::Reservada);
}

// Each state of the folder gets its own answer: a lock left by a run that died is taken over
// and said so; a folder without the right to write is not another instance.
TEST(AmbienteSistema, ReservaDistingueQuedaAnteriorEPastaSemGravacao) {
    QTemporaryDir pasta;
    const pid_t filho = ::fork();
    if (filho == 0) {
        QLockFile trava(QDir(pasta.path()).filePath(ArquivoTrava));
        ::_exit(trava.tryLock(0) ? 0 : 1); // dies holding the lock
    }
    int estado = 0;
    // The child has to be reaped first: until then its process id still exists, and the lock could
    // pass for that of a live run.
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // Status 0 proves that the child did take the lock; otherwise there would be nothing to take
    // over.
    ASSERT_EQ(WEXITSTATUS(estado), 0);
    {
        // The block ends this reservation in the normal way, so the next one reports no earlier
        // crash.
        AmbienteSistema apos;
        EXPECT_EQ(apos.ReservaInstancia(pasta.path()), Reserva::ReservadaAposQueda);
    }
    AmbienteSistema limpa;
    EXPECT_EQ(limpa.ReservaInstancia(pasta.path()), Reserva::Reservada);

    QTemporaryDir outra;
    teste::PastaSomenteLeitura somenteLeitura(outra.path());
    if (!somenteLeitura.Valida())
        GTEST_SKIP() << "no way to make a folder read-only here";
    AmbienteSistema semGravacao;
    EXPECT_EQ(semGravacao.ReservaInstancia(outra.path()), Reserva::PastaSemGravacao);
}

TEST(AmbienteSistema, LocalDoProgramaEFontesPassamNasVerificacoes) {
    AmbienteSistema sistema;
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::DecimalMoeda), ",");
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::MilharNumero), ".");
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::SeparadorData), "/");
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::FormatoDataCurta).toUpper(), "DD/MM/YYYY");
    EXPECT_TRUE(sistema.FonteInstalada("Arial"));
    EXPECT_TRUE(sistema.FonteInstalada("MS Sans Serif"));
    EXPECT_FALSE(sistema.FonteInstalada("Fonte Que Nao Existe"));
    EXPECT_FALSE(sistema.PastaEmRede(QDir::tempPath()));
}

} // namespace
