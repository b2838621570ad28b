#include "sheets/engine/calculosTransportes.h"

#include "sheets/engine/criticasGenericas.h"
#include "sheets/engine/percursoFichas.h"
#include "sheets/engine/registrosFicha.h"

namespace zovi {

namespace {
constexpr int ProgressoCompleto = 100;
} // namespace

bool Executa_Calculos_Transportes(Progresso &progresso) {
    struct Completa {
        Progresso &progresso;
        ~Completa() { progresso.DefineValor(ProgressoCompleto); }
    } completa{progresso};
    return PercorreFichas(
        PercursoFichas::Verificacao,
        [](const QString &ficha) {
            Grava_Ficha(ficha);
            Criticas_Genericas(ficha);
        },
        [&progresso](int numero) { Avanca_Progresso_Calculos(numero, progresso); });
}

void Avanca_Progresso_Calculos(int numeroFicha, Progresso &progresso) {
    int valor;
    switch (numeroFicha) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        valor = 10;
        break;
    case 9:
        valor = 20;
        break;
    case 10:
    case 11:
    case 12:
    case 14:
    case 15:
    case 36:
        valor = 25;
        break;
    case 38:
    case 45:
    case 46:
    case 47:
        valor = 30;
        break;
    case 16:
    case 56:
        valor = 40;
        break;
    case 17:
        valor = 50;
        break;
    case 18:
        valor = 60;
        break;
    case 22:
        valor = 70;
        break;
    case 26:
        valor = 80;
        break;
    case 48:
        valor = 90;
        break;
    default:
        return;
    }
    progresso.DefineValor(valor);
}

} // namespace zovi
