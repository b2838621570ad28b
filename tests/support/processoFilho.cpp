#include "support/processoFilho.h"

#include "store/bancoDados.h"
#include "store/estadoPrograma.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <iostream>

namespace zovi::teste {

namespace {
const char *const VarPasta = "ZOVI_TESTE_FILHO_PASTA";
constexpr int EsperaMs = 30000;
} // namespace

void MataFilhoNoSinal(const QString &testeFilho, const QString &pasta,
                      const QMap<QString, QString> &variaveis, const QByteArray &sinal,
                      int atrasoMs) {
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(VarPasta, pasta);
    for (auto it = variaveis.begin(); it != variaveis.end(); ++it)
        ambiente.insert(it.key(), it.value());
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=" + testeFilho, "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(filho.waitForStarted(EsperaMs));
    QByteArray saida;
    while (!saida.contains(sinal) && filho.waitForReadyRead(EsperaMs))
        saida += filho.readAllStandardOutput();
    ASSERT_TRUE(saida.contains(sinal))
        << saida.constData() << filho.readAllStandardError().constData();
    if (atrasoMs > 0)
        QThread::msleep(atrasoMs);
    filho.kill(); // SIGKILL
    ASSERT_TRUE(filho.waitForFinished(EsperaMs));
}

void AbreBancoDoFilho() {
    DiretorioPrograma = qEnvironmentVariable(VarPasta);
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
}

void ParaEEsperaAMorte() {
    std::cout << SinalParado.constData() << std::endl;
    for (;;)
        QThread::sleep(1);
}

} // namespace zovi::teste
