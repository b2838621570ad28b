#include "store/filtrosTeclas.h"

namespace zovi {

namespace {

const QString Digitos = "0 1 2 3 4 5 6 7 8 9";
const QString Separadores = " , .";
const QString Menos = " -";
const QString CaracteresCodigo =
    "0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R S T U V X W Y Z";
const QString CaracteresEmail = CaracteresCodigo + " - . _ @";
// Characters refused in free text besides the ranges tested by value.
const QString RecusadosTexto = "094 095 096 197 198 208 209 215 216 221 222 223 229 230 "
                               "240 241 247 248 253 254 255";
constexpr int Virgula = 44;
constexpr int UltimoCodigoLatin1 = 255;

bool RecusadoEmTexto(int codigo) {
    if (codigo <= 31 || (codigo >= 33 && codigo <= 36) || codigo == 42 ||
        (codigo >= 91 && codigo <= 93) || (codigo >= 123 && codigo <= 191))
        return true;
    // The declaration file holds one Latin-1 byte per character.
    if (codigo > UltimoCodigoLatin1)
        return true;
    return RecusadosTexto.contains(QString::number(codigo).rightJustified(3, QLatin1Char('0')));
}

bool NaLista(int codigo, const QString &lista, bool maiuscula) {
    if (codigo < 32 || codigo > 126)
        return false;
    QChar c(codigo);
    if (maiuscula)
        c = QChar(c.toLatin1() >= 'a' && c.toLatin1() <= 'z' ? c.toLatin1() - 32 : c.toLatin1());
    return lista.contains(c);
}

} // namespace

void FiltraTeclaPorTipo(int &codigo, const QString &tipo, bool separadores, bool menos) {
    if (codigo == Tecla::Retrocesso)
        return;
    if (tipo == TipoCampo::Numerico) {
        QString lista = Digitos;
        if (separadores)
            lista += Separadores;
        if (menos)
            lista += Menos;
        if (!NaLista(codigo, lista, false))
            codigo = 0;
        else if (codigo == '.')
            codigo = Virgula;
    } else if (tipo == TipoCampo::Texto) {
        if (RecusadoEmTexto(codigo))
            codigo = 0;
    } else if (tipo == TipoCampo::Codigo) {
        if (!NaLista(codigo, CaracteresCodigo, true))
            codigo = 0;
    } else if (tipo == TipoCampo::Email) {
        if (!NaLista(codigo, CaracteresEmail, true))
            codigo = 0;
    }
}

void FiltraTeclaInsert(int &codigo) {
    if (codigo == Tecla::Insert)
        codigo = 0;
}

int FiltraTeclasEspeciais(int codigo, int shift) {
    if ((codigo == Tecla::Interrompe && shift == Tecla::Ctrl) ||
        (codigo == Tecla::Insert && shift == Tecla::Shift) ||
        (codigo == Tecla::V && shift == Tecla::Ctrl))
        return Tecla::Nenhuma;
    if (codigo >= Tecla::F2 && codigo <= Tecla::F12 &&
        !(codigo == Tecla::F4 && shift == Tecla::Alt))
        return Tecla::Nenhuma;
    return codigo;
}

} // namespace zovi
