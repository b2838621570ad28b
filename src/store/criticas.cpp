#include "store/criticas.h"

#include "store/consulta.h"
#include "store/textos.h"

#include <QDate>

namespace zovi {

namespace {

constexpr int TamanhoCPF = 11;
constexpr int TamanhoCNPJ = 14;
const QString CPFZerado = "00000000000";
const QString EstabelecimentoZerado = "0000";

// The numeric value of a digit character, 0 for any other character.
int ValorDigito(const QString &texto, int posicao) {
    if (posicao < 1 || posicao > texto.size())
        return 0;
    const QChar c = texto[posicao - 1];
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

int SomaPonderada(const QString &texto, int inicio, int pesoInicial, int pesoMaximo) {
    int soma = 0;
    int peso = pesoInicial;
    for (int i = inicio; i >= 1; --i) {
        soma += ValorDigito(texto, i) * peso;
        if (++peso > pesoMaximo)
            peso = 2;
    }
    return soma;
}

bool SoDigitos(const QString &texto) {
    return std::all_of(texto.begin(), texto.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

bool VerificaDigitoModulo11(const QString &texto, int posicao, int pesoMaximo) {
    const int resto = SomaPonderada(texto, posicao, 1, pesoMaximo) % 11;
    return resto == 0 || (resto == 1 && texto.mid(posicao - 1, 1) == QLatin1String("0"));
}

QString CalculaDigitoModulo11(const QString &texto, int posicao, int pesoMaximo) {
    int digito = 11 - SomaPonderada(texto, posicao - 1, 2, pesoMaximo) % 11;
    if (digito >= 10)
        digito = 0;
    return QLatin1Char(' ') + QString::number(digito);
}

bool ValidaCPF(const QString &texto) {
    const QString aparado = AparaBrancos(texto);
    // Only digits make a CPF: a letter would otherwise weigh as 0 and could pass.
    return texto != CPFZerado && aparado.size() == TamanhoCPF &&
           PosicaoTexto(aparado, " ", 1) == 0 && SoDigitos(aparado) &&
           VerificaDigitoModulo11(texto, 10, 10) && VerificaDigitoModulo11(texto, 11, 11);
}

bool ValidaCNPJ(const QString &texto) {
    const QString aparado = AparaBrancos(texto);
    return aparado.size() == TamanhoCNPJ && PosicaoTexto(aparado, " ", 1) == 0 &&
           texto.mid(8, 4) != EstabelecimentoZerado && SoDigitos(aparado) &&
           VerificaDigitoModulo11(texto, 13, 9) && VerificaDigitoModulo11(texto, 14, 9);
}

Veredito ValidaCPF_CNPJ(const QString &texto) {
    const QString aparado = AparaBrancos(texto);
    if (aparado.isEmpty())
        return std::nullopt;
    if (aparado.size() == TamanhoCPF)
        return ValidaCPF(texto);
    if (aparado.size() == TamanhoCNPJ)
        return ValidaCNPJ(texto);
    return false;
}

bool ValidaData(const QString &texto) {
    if (ValorTexto(texto) == 0 || TipoCaracteres(texto) != ClasseCaracteres::Digitos ||
        AparaBrancos(texto).size() < 6)
        return false;
    QString ano;
    if (texto.size() == 6)
        ano = "19" + texto.mid(4, 2);
    else if (texto.size() == 8)
        ano = texto.mid(4, 4);
    else
        return false;
    if (ano == QLatin1String("0000"))
        return false;
    const auto dia = ValorTexto(texto.left(2));
    const auto mes = ValorTexto(texto.mid(2, 2));
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12)
        return false;
    // The calendar's own leap years: 1900 and 2100 have no 29 February.
    return dia <= QDate(int(ValorTexto(ano)), int(mes), 1).daysInMonth();
}

std::optional<int> ComparaDatas(const QString &data1, const QString &data2, int tamanho,
                                int disposicao) {
    if ((disposicao != 0 && disposicao != 1) || data1.isEmpty() || data2.isEmpty() ||
        (tamanho != 6 && tamanho != 8) || AparaBrancos(data1).size() != AparaBrancos(data2).size())
        return std::nullopt;
    const int posicaoMes = disposicao == 0 ? 2 : 3;
    const int posicaoAno = disposicao == 0 ? 4 : 6;
    const int tamanhoAno = tamanho == 8 ? 4 : 2;
    const auto anoMesDia = [&](const QString &d) {
        return ValorTexto(d.mid(posicaoAno, tamanhoAno) + d.mid(posicaoMes, 2) + d.left(2));
    };
    const qint64 a = anoMesDia(data1);
    const qint64 b = anoMesDia(data2);
    return a == b ? 0 : (b < a ? 1 : 2);
}

int TipoCaracteres(const QString &texto) {
    if (!texto.isEmpty() && AparaBrancos(texto).isEmpty())
        return ClasseCaracteres::Brancos;
    bool digito = false, letra = false, outro = false, menos = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const ushort c = texto[i].unicode();
        if (c >= '0' && c <= '9')
            digito = true;
        else if (c == '-' && i == 0)
            menos = true;
        else if (c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letra = true;
        else
            outro = true;
    }
    if (outro)
        return ClasseCaracteres::Outros;
    if (letra)
        return digito ? ClasseCaracteres::LetrasDigitos : ClasseCaracteres::Letras;
    if (digito)
        return menos ? ClasseCaracteres::NegativoDigitos : ClasseCaracteres::Digitos;
    return ClasseCaracteres::Nenhum;
}

int TamanhoSemBrancos(const QString &texto) {
    return int(AparaBrancos(texto).size());
}

bool ExisteUF(const QString &codigo) {
    return ValorUnico("SELECT 1 FROM CB_UF WHERE Co_UF = ?", {codigo}).isValid();
}

} // namespace zovi
