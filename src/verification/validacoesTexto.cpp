#include "verification/validacoesTexto.h"

#include "store/criticas.h"

#include <QDate>

namespace zovi {

namespace {
const QString CNPJInvalido = "CNPJ inválido.";
const QString DataAusente = "Data ausente.";
const QString DiaInvalido = "Dia inválido.";
const QString DataInvalida = "Data inválida.";
constexpr int TamanhoCNPJ = 14;

int Digito(QChar c) {
    return c.unicode() - '0';
}

// Check digit over the first digits with the given weights: 0 for a remainder of 0 or 1.
int DigitoCNPJ(const QString &cnpj, const int (&pesos)[12], int extra) {
    int soma = extra;
    for (int i = 0; i < 12; ++i)
        soma += Digito(cnpj[i]) * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The number at the start of a text, blanks ignored, as the original's value conversion reads
// it: "2004" 2004, "20a4" 20, "" 0.
long ValorInicial(const QString &texto) {
    long valor = 0;
    for (QChar c : texto) {
        if (c == ' ')
            continue;
        if (!c.isDigit() || c.unicode() > '9')
            break;
        valor = valor * 10 + Digito(c);
    }
    return valor;
}
} // namespace

QString ValidaCNPJTexto(const QString &texto) {
    static const int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    if (texto.isEmpty() || TipoCaracteres(texto) != ClasseCaracteres::Digitos ||
        texto == QString(TamanhoCNPJ, '0') || texto.size() != TamanhoCNPJ)
        return CNPJInvalido;
    const int primeiro = DigitoCNPJ(texto, pesos1, 0);
    if (primeiro != Digito(texto[12]))
        return CNPJInvalido;
    if (DigitoCNPJ(texto, pesos2, 2 * primeiro) != Digito(texto[13]))
        return CNPJInvalido;
    return {};
}

bool ValidaDigitosCPF(const QString &texto) {
    return VerificaDigitoModulo11(texto, 10, 10) && VerificaDigitoModulo11(texto, 11, 11);
}

bool SomenteAlgarismos(const QString &texto) {
    for (QChar c : texto)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QString ValidaDataTexto(const QString &texto) {
    if (texto.trimmed().isEmpty())
        return DataAusente;
    const QString dia = texto.mid(0, 2);
    const QString mes = texto.mid(2, 2);
    const QString ano = texto.mid(4, 4);
    if (dia == "  " || mes == "  ")
        return DataInvalida;
    if (dia < "01" || dia > "31" || mes < "01" || mes > "12" || ano.size() != 4)
        return DataInvalida;
    if ((mes == "04" || mes == "06" || mes == "09" || mes == "11") && dia > "30")
        return DataInvalida;
    const bool bissexto = ValorInicial(ano) % 4 == 0;
    if (mes == "02" && bissexto && dia > "29")
        return DataInvalida;
    if (mes == "02" && !bissexto && dia > "28")
        return DiaInvalido;
    if (!SomenteAlgarismos(dia + mes + ano))
        return DataInvalida;
    const QDate data(ano.toInt(), mes.toInt(), dia.toInt());
    return data.isValid() ? QString() : DataInvalida;
}

} // namespace zovi
