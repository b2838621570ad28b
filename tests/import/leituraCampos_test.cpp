#include "fileformat/leiauteFichas.h"
#include "fileformat/registrosFichas.h"
#include "import/leituraEmCurso.h"
#include "import/records/importacaoRegistro.h"
#include "store/consulta.h"
#include "support/importacaoTeste.h"

#include <QString>

namespace zovi {
namespace {

// One field of a sheet's record mapped by its layout: the record all zeros but for the field.
class CampoDoRegistro : public teste::TesteImportacao {
protected:
    struct Mapeado {
        bool valido;
        QVariant valor;
        int erros; // error rows of the field
    };

    const LinhaLeiaute &Campo(const QString &ficha, int ordem) {
        leitura.RsDicLayout = SQLDicFichasDicLinhas(ficha);
        EXPECT_TRUE(leitura.RsDicLayout.has_value());
        for (const LinhaLeiaute &l : leitura.RsDicLayout->linhas)
            if (l.Nu_Ordem_Layout == ordem)
                return l;
        ADD_FAILURE() << "no field " << ordem;
        return leitura.RsDicLayout->linhas.front();
    }

    Mapeado Mapeia(const QString &ficha, int ordem, const QString &texto) {
        const LinhaLeiaute campo = Campo(ficha, ordem);
        QString registro =
            "R" + ficha.left(2) + QString(leitura.RsDicLayout->Nu_Tamanho_Registro - 3, '0');
        registro.replace(campo.Nu_Pos_Inicial - 1, texto.size(), texto);
        RegistroTabela linha = NovaLinhaImportada(leitura.RsDicLayout->No_Tabela);
        Executa("DELETE FROM ERRO_PENDENCIA");
        Importa_Registro(leitura, ficha, registro, linha, 1);
        const int t =
            leitura.RsDicLayout->Nu_Pri_Cpo_Tabela + ordem - leitura.RsDicLayout->Nu_Pri_Cpo_Layout;
        const int erros = ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA WHERE No_Descricao = ?",
                                     {QString::number(ordem).rightJustified(2, '0')})
                              .toInt();
        return {leitura.RegistroValido, linha.valores.value(t), erros};
    }
};

// An amount of 14 places in hundredths (sheet 11, format 17): every place holds a digit or the
// field is refused, whichever place a wrong character takes; the digits read exactly.
TEST_F(CampoDoRegistro, AmountIsReadOnlyWhenEveryPlaceIsADigit) {
    const LinhaLeiaute &campo = Campo("11", 12);
    ASSERT_EQ(campo.Co_Formato[0], 17);
    const int w = campo.Nu_Tamanho;
    const QString noves(w, '9');
    struct Caso {
        QString texto;
        std::optional<qint64> centavos;
    };
    QList<Caso> casos = {
        {QString(w, '0'), 0},
        {QString(w - 5, '0') + "12345", 12345},
        {noves, noves.toLongLong()},
        {"1" + QString(w - 1, '0'), QString("1" + QString(w - 1, '0')).toLongLong()},
        {"12345678901234", 12345678901234},
        {"-" + QString(w - 1, '1'), std::nullopt},
    };
    // A wrong character at each place: around the digits, a blank, a letter, and digits of
    // other scripts.
    for (int i = 0; i < w; ++i)
        for (const QChar c : {QChar('/'), QChar(':'), QChar(' '), QChar('A'), QChar(0xB9),
                              QChar(0x0661), QChar(0xFF11), QChar(0x3030)}) {
            QString texto = noves;
            texto[i] = c;
            casos.append({texto, std::nullopt});
        }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const Mapeado m = Mapeia("11", 12, c.texto);
        EXPECT_EQ(m.valido, c.centavos.has_value());
        EXPECT_EQ(m.erros, c.centavos ? 0 : 1);
        if (c.centavos)
            EXPECT_EQ(m.valor, QVariant(qlonglong(*c.centavos * 100)));
        else
            EXPECT_TRUE(m.valor.isNull());
    }
}

// A code of digits in a money column (sheet 56A, format 4) keeps its units; the domain refuses
// a number above 999999.
TEST_F(CampoDoRegistro, DigitsInAMoneyColumnKeepTheirUnits) {
    ASSERT_EQ(Campo("56A", 21).Co_Formato[0], 4);
    const QList<QPair<QString, std::optional<qint64>>> casos = {
        {"00000000000000", 0},
        {"00000000014104", 14104},
        {"00000000999999", 999999},
        {"00000001000000", std::nullopt},
        {"99999999999999", std::nullopt},
        {"0000000001410A", std::nullopt},
        {"         14104", std::nullopt},
    };
    for (const auto &[texto, unidades] : casos) {
        SCOPED_TRACE(texto.toStdString());
        const Mapeado m = Mapeia("56A", 21, texto);
        EXPECT_EQ(m.erros, unidades ? 0 : 1);
        if (unidades)
            EXPECT_EQ(m.valor, QVariant(qlonglong(*unidades * 10000)));
        else
            EXPECT_TRUE(m.valor.isNull());
    }
}

// A text of format 2 is kept trimmed of white space and in upper case, accented letters too.
TEST_F(CampoDoRegistro, TextIsKeptTrimmedInUpperCase) {
    const LinhaLeiaute &campo = Campo("02", 13);
    ASSERT_EQ(campo.Co_Formato[0], 2);
    const int w = campo.Nu_Tamanho;
    const QList<QPair<QString, QString>> casos = {
        {"RUA DAS FLORES 12", "RUA DAS FLORES 12"},
        {"rua das Flores", "RUA DAS FLORES"},
        {"  zona sul", "ZONA SUL"},
        {QString::fromUtf8("AÇÃO"), QString::fromUtf8("AÇÃO")},
        {QString::fromUtf8("ação é"), QString::fromUtf8("AÇÃO É")},
        {QString::fromUtf8("ÇA"), QString::fromUtf8("ÇA")},
        {"0123456789", "0123456789"},
        {"A-Z/[]{}@`~", "A-Z/[]{}@`~"},
        {"", ""},
        {"\tRUA\t\t", "RUA"},
        {QString::fromUtf8("RUA\u00A0"), "RUA"},
        {QString::fromUtf8(" \u00A0 "), ""},
        {"  Z", "Z"},
    };
    for (const auto &[texto, esperado] : casos) {
        SCOPED_TRACE(texto.toStdString());
        const Mapeado m = Mapeia("02", 13, texto.leftJustified(w, ' '));
        EXPECT_EQ(m.erros, 0);
        EXPECT_EQ(m.valor, QVariant(esperado));
        EXPECT_FALSE(m.valor.toString().isNull()); // an empty text, not Null
    }
}

} // namespace
} // namespace zovi
