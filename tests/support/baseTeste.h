#pragma once

#include "platform/caixaMensagem.h"
#include "store/estadoPrograma.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <utility>

namespace zovi::teste {

// The database built once per test program from data/ (and the sources' message codes).
QString PastaBaseMontada();

// Closes the open database and opens the one of the program folder `pasta`.
void AbreBancoNaPasta(const QString &pasta);

// A program folder in a temporary directory holding a fresh copy of the built database, the
// workgroup file and the setting.
class PastaProgramaTemporaria {
public:
    PastaProgramaTemporaria();
    QString Caminho() const { return pasta.path(); }

private:
    QTemporaryDir pasta;
};

// A test with a fresh database opened through the program's own opening routine, and the
// scripted message box installed.
class TesteComBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PastaProgramaTemporaria pasta;
    CaixaRoteirizada caixa;
};

// The texts of the boxes shown, in order.
inline QStringList TextosExibidos(const CaixaRoteirizada &caixa) {
    QStringList textos;
    for (const auto &c : caixa.exibidas)
        textos.append(c.texto);
    return textos;
}

// The years of the program's state set for as long as a test lasts, given back as they were
// when it ends: a test that leaves them set changes what the next one shows.
class AnosDoPrograma {
public:
    AnosDoPrograma(const QString &calendario, const QString &exercicio)
        : calendarioAntes(std::exchange(AnoCalendario, calendario)),
          exercicioAntes(std::exchange(AnoExercicio, exercicio)) {}
    ~AnosDoPrograma() {
        AnoCalendario = calendarioAntes;
        AnoExercicio = exercicioAntes;
    }
    AnosDoPrograma(const AnosDoPrograma &) = delete;
    AnosDoPrograma &operator=(const AnosDoPrograma &) = delete;

private:
    QString calendarioAntes, exercicioAntes;
};

// A test with only the scripted box installed.
class TesteComCaixa : public ::testing::Test {
protected:
    void SetUp() override { DefineCaixa(&caixa); }
    void TearDown() override { DefineCaixa(nullptr); }

    CaixaRoteirizada caixa;
};

} // namespace zovi::teste
