#include "sheets/screens/gradeValores.h"

#include "sheets/screens/celulasGrade.h"
#include "sheets/screens/navegacaoGrade.h"
#include "sheets/screens/tecladoGrade.h"

namespace zovi {

void GradeValores::FimDeTrabalho() {
    if (--emTrabalho > 0 || !mudancaPendente)
        return;
    mudancaPendente = false;
    ++emTrabalho;
    Grid_RowColChange(*this);
    --emTrabalho;
    mudancaPendente = false;
}

void GradeValores::PosicaoMudou() {
    if (emTrabalho > 0) {
        mudancaPendente = true;
        return;
    }
    ++emTrabalho;
    Grid_RowColChange(*this);
    --emTrabalho;
    mudancaPendente = false;
}

void GradeValores::TeclaPressionada(int &tecla, int shift) {
    ++emTrabalho;
    Grid_KeyDown(tecla, shift, *this);
    FimDeTrabalho();
}

bool GradeValores::CaractereDigitado(QChar caractere) {
    ++emTrabalho;
    const int resultado = Grid_KeyPress(caractere.unicode(), *this);
    if (resultado >= 32)
        InsereCaractere(QChar(resultado));
    FimDeTrabalho();
    return resultado != 0;
}

bool GradeValores::ConfirmaEdicao(QString &novo, QString &antigo) {
    ++emTrabalho;
    bool cancela = false;
    Grid_BeforeColUpdate(*this, ColunaCorrente(), novo, antigo, cancela);
    FimDeTrabalho();
    return !cancela;
}

} // namespace zovi
