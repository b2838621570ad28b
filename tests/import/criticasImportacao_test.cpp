#include "fileformat/estadoLeitura.h"
#include "fileformat/leiauteFichas.h"
#include "import/checks/criticaPerfil.h"
#include "import/errosImportacao.h"
#include "import/leituraR01.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/mensagens.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/declaracoesTeste.h"
#include "support/importacaoTeste.h"
#include "support/linhasTeste.h"

#include <QSqlQuery>

namespace zovi {
namespace {

using teste::ArquivoConferido;
using teste::HeaderTeste;
using teste::R01Teste;

const QByteArray Trailer = "T9" + QByteArray(100, '0');
const QString CNPJ = "11222333000181";

class CriticasR01 : public teste::TesteImportacao {};

TEST_F(CriticasR01, FindingsByCase) {
    struct Caso {
        const char *nome;
        QList<QPair<int, QString>> campos;
        QStringList erros;
    };
    // A special situation ending on 31 March: the period is the first quarter.
    const QList<QPair<int, QString>> primeiroTrimestre = {{5, "1"},     {8, "3"},  {9, "3103"},
                                                          {11, "3103"}, {26, "0"}, {28, "4"}};
    const auto com = [&](QList<QPair<int, QString>> campos, QPair<int, QString> mais) {
        campos.append(mais);
        return campos;
    };
    const QList<Caso> casos = {
        {"filial", {{4, "11222333000262"}}, {"00002|R01|04|900240|2"}},
        {"dois campos", {{8, "7"}, {34, "1"}}, {"00002|R01|08|900240|2", "00002|R01|34|900240|2"}},
        {"ultimo mes IPI", {{35, "12"}}, {"00002|R01|35|900240|2"}},
        {"qualificacao 4", {{29, "4"}}, {"00002|R01|26|900342|2"}},
        {"retificadora sem recibo", {{6, "1"}}, {"00002|R01|07|900900|2"}},
        {"original com recibo", {{7, "123456789012"}}, {"00002|R01|07|900255|2"}},
        {"periodo ate junho", {{11, "3006"}}, {"00002|R01|11|900310|2"}},
        {"arbitrado 1000", com(primeiroTrimestre, {31, "1000"}), {"00002|R01|31|900400|2"}},
        {"arbitrado 0100",
         com(primeiroTrimestre, {31, "0100"}),
         {"00002|R01|31|900380|2", "00002|R01|31|900390|2"}},
        {"entidade 99", {{46, "99"}}, {"00002|R01|46|900470|2"}},
        {"evento especial 16 maio",
         {{5, "1"}, {8, "3"}, {9, "1505"}, {11, "1605"}, {26, "0"}},
         {"00002|R01|11|900320|2"}},
        {"desenquadramento em outro ano", {{47, "1"}, {48, "01012003"}}, {"00002|R01|48|900240|2"}},
        {"produtos sem alíquotas diferenciadas",
         {{15, "0"}, {16, "1"}, {19, "1"}, {25, "1"}},
         {"00002|R01|16|900257|2", "00002|R01|19|900257|2", "00002|R01|25|900257|2"}},
        {"produtos com alíquotas diferenciadas", {{15, "1"}, {16, "1"}, {25, "1"}}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        Importa(ArquivoConferido({HeaderTeste(), R01Teste(c.campos), Trailer}));
        if (c.erros.isEmpty()) {
            EXPECT_FALSE(ImportacaoRejeitada);
            EXPECT_EQ(Caixas(), QStringList{MontaTextoMensagem(TextoMensagem("900005"))});
            Executa("DELETE FROM DECLARACAO");
            continue;
        }
        EXPECT_TRUE(ImportacaoRejeitada);
        EXPECT_EQ(Erros(DeclaracaoTemporaria), c.erros);
        Executa("DELETE FROM DECLARACAO");
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

TEST(LeituraR01, ArbitratedQuartersOfForms8And9FollowTheCodes) {
    EXPECT_EQ(TrimestresArbitramentoR01("9", "0000", "1414"), "0101");
    EXPECT_EQ(TrimestresArbitramentoR01("8", "1111", "4000"), "1000");
    EXPECT_EQ(TrimestresArbitramentoR01("1", "1010", "4444"), "1010");
}

// Records checked against a declaration held in RegDeclaracao.
class ChavesRegistros : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        teste::DeclaracaoDasChaves(CNPJ);
    }

    static QString Registro(const QString &tipo, const QString &subchave) {
        return tipo + subchave + CNPJ + "00";
    }
};

TEST_F(ChavesRegistros, KeyFieldsByCase) {
    struct Caso {
        const char *nome;
        QString forma;
        QString apuracao;
        QString registro;
        QStringList erros;
    };
    const QList<Caso> casos = {
        {"R06 trimestre 00 trimestral",
         "1",
         "2",
         Registro("R06", " 0003"),
         {"00007|R06|03|900040|4", "00007|R06|04|900240|4"}},
        {"R13 trimestre 00 anual", "1", "1", Registro("R13", " 0001"), {}},
        {"R14 trimestre 00", "2", "1", Registro("R14", " 0001"), {"00007|R14|03|900240|4"}},
        {"R04 anual trimestre 2", "1", "1", Registro("R04", " 0201"), {"00007|R04|03|900080|4"}},
        {"R20 mes 13", "1", "2", Registro("R20", " 1301"), {"00007|R20|03|900240|4"}},
        {"R23 letra K", "1", "2", Registro("R23", "K0501"), {"00007|R23|02|900240|4"}},
        {"R23 letra G mes 01", "1", "2", Registro("R23", "G0101"), {"00007|R23|03|900085|2"}},
        {"R06 coluna 2 sem atividade rural",
         "1",
         "2",
         Registro("R06", " 0102"),
         {"00007|R06|04|900180|2"}},
        {"R37 sequencia 21", "1", "2", Registro("R37", " 0021"), {"00007|R37|03|900240|4"}},
        {"R02 outro CNPJ",
         "1",
         "2",
         "R02 0000" + QString("99888777000100") + "00",
         {"00007|R02|04|900190|2"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        RegDeclaracao.In_Forma_Tributacao = c.forma;
        RegDeclaracao.In_Forma_Apuracao = c.apuracao;
        CNPJDivergente = false;
        EXPECT_EQ(CriticaChaveTXT(c.registro), c.erros.isEmpty() ? 0 : -1);
        EXPECT_EQ(Erros(0), c.erros);
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
    EXPECT_TRUE(CNPJDivergente);
}

TEST_F(ChavesRegistros, ColumnTwoOfTheEstimateSheetsNeedsTheQualification) {
    RegDeclaracao.In_Qualificacao_PJ = "2";
    EXPECT_EQ(CriticaChaveTXT(Registro("R06", " 0102")), -1);
    EXPECT_EQ(Erros(0), QStringList{"00007|R06|04|900160|2"});
}

TEST_F(ChavesRegistros, ExciseTaxPeriodMustFallInTheEstablishmentsPeriod) {
    RegEstabelecimento.Da_Periodo_Inicial = "2503";
    RegEstabelecimento.Da_Periodo_Final = "3112";
    MarcaEstabelecimento = "000181";
    const auto registro = [&](const char *mesPeriodo) {
        return Registro("R29", QString(" ") + mesPeriodo) + "000181";
    };
    EXPECT_EQ(CriticaChaveTXT(registro("0302")), -1);
    EXPECT_EQ(CriticaChaveTXT(registro("0303")), 0);
    EXPECT_EQ(CriticaChaveTXT(registro("0201")), -1);
    EXPECT_EQ(Erros(0), (QStringList{"00007|R29|04|900120|4", "00007|R29|04|900120|4"}));
    Executa("DELETE FROM ERRO_PENDENCIA");
    MarcaEstabelecimento = "000262";
    EXPECT_EQ(CriticaChaveTXT(registro("0400")), -1);
    EXPECT_EQ(Erros(0), QStringList{"00007|R29|08|900795|2"});
}

TEST_F(ChavesRegistros, SecondR28OfTheSameEstablishmentIsRefused) {
    const qint64 d = teste::InsereDeclaracao();
    RegDeclaracao.In_Declaracao = d;
    teste::InsereLinha("IPI_ESTABELECIMENTOS",
                       {{"In_Declaracao", d}, {"Nu_CNPJ_Estabelecimento", "000181"}});
    RegistroValido = true;
    ChaveErro = "R28";
    RegistraDuplicata(Registro("R28", " 0002") + "000181");
    EXPECT_FALSE(RegistroValido);
    EXPECT_EQ(Erros(d), QStringList{"00007|R28|07|900017|4"});
}

TEST_F(ChavesRegistros, AWrittenKeyIsFoundForItsDeclarationWhileTheTableHoldsIt) {
    const qint64 d = teste::InsereDeclaracao();
    const qint64 outra = teste::InsereDeclaracao();
    const QString chave = Registro("R28", " 0002") + "000181";
    const QString mesmaSequencia = Registro("R28", " 0002") + "000272";
    const auto escreve = [&] {
        RegDeclaracao.In_Declaracao = d;
        ASSERT_EQ(VerificaDuplicataTXT(chave), 0);
        EXPECT_EQ(ChaveRegistro, chave);
        GravaChaveTXT();
    };
    EsqueceChavesTXT();
    escreve();
    EXPECT_EQ(VerificaDuplicataTXT(chave), 1);
    EXPECT_EQ(VerificaDuplicataTXT(mesmaSequencia), 2);
    EXPECT_EQ(ChaveRegistro, QString());
    RegDeclaracao.In_Declaracao = outra;
    EXPECT_EQ(VerificaDuplicataTXT(chave), 0);
    // Rows taken out of the table behind the import's back are new keys again.
    RegDeclaracao.In_Declaracao = d;
    Executa("DELETE FROM Chaves_TXT");
    EXPECT_EQ(VerificaDuplicataTXT(chave), 0);
    EXPECT_EQ(VerificaDuplicataTXT(mesmaSequencia), 0);
    escreve();
    EsqueceChavesTXT();
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM Chaves_TXT").toInt(), 0);
    EXPECT_EQ(VerificaDuplicataTXT(chave), 0);
}

// While an import reads, the keys are held back and written in batches: a step undone after it
// wrote a batch leaves the keys of the other steps, in their order, and a held key is still
// found as a duplicate.
TEST_F(ChavesRegistros, HeldKeysFollowAnUndoneStepAndAreFoundWhileHeld) {
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    EsqueceChavesTXT();
    const auto chave = [](int i) { return QString("R49 %1").arg(i, 4, 10, QChar('0')); };
    QStringList esperadas;
    const auto escreve = [&](int de, int ate, bool fica) {
        for (int i = de; i < ate; ++i) {
            ChaveRegistro = chave(i);
            GravaChaveTXT();
            if (fica)
                esperadas.append(chave(i));
        }
    };
    {
        Transacao fase(BaseDados, Transacao::Etapas::Isoladas);
        GravacaoChavesAdiada adiada;
        {
            Transacao passo;
            escreve(0, 20, true);
            passo.Confirma();
        }
        const ChavesPorEscrever antes = ChavesRetidas();
        {
            Transacao passo; // undone: a batch of the step before and its own went with it
            escreve(20, 60, false);
        }
        RestauraChavesRetidas(antes);
        {
            Transacao passo;
            escreve(60, 65, true);
            EXPECT_EQ(VerificaDuplicataTXT(chave(62)), 1);
            EXPECT_EQ(VerificaDuplicataTXT(chave(30)), 0);
            passo.Confirma();
        }
        EscreveChavesTXT();
        fase.Confirma();
    }
    QStringList gravadas;
    QSqlQuery q = Executa("SELECT Co_Chave, In_Declaracao FROM Chaves_TXT ORDER BY rowid");
    while (q.next()) {
        gravadas.append(q.value(0).toString());
        EXPECT_EQ(q.value(1).toInt(), RegDeclaracao.In_Declaracao);
    }
    EXPECT_EQ(gravadas, esperadas);
}

// The held keys are written once the steps are over, or by a lookup that needs them: a step
// undone after its lookup wrote the keys of the steps before it holds them again, and each key of
// the steps that stand reaches the table once, in order.
TEST_F(ChavesRegistros, KeysWrittenByAnUndoneLookupAreHeldAgain) {
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    EsqueceChavesTXT();
    const auto chave = [](int i) { return QString("R19 %1").arg(i, 4, 10, QChar('0')); };
    const auto escreve = [&](int de, int ate) {
        for (int i = de; i < ate; ++i) {
            ChaveRegistro = chave(i);
            GravaChaveTXT();
        }
    };
    const auto gravadas = [] {
        QStringList chaves;
        QSqlQuery q = Executa("SELECT Co_Chave FROM Chaves_TXT ORDER BY rowid");
        while (q.next())
            chaves.append(q.value(0).toString());
        return chaves;
    };
    {
        Transacao fase(BaseDados, Transacao::Etapas::Isoladas);
        GravacaoChavesAdiada adiada;
        for (int passo = 0; passo < 3; ++passo) {
            Transacao registro;
            escreve(passo * 10, passo * 10 + 10);
            registro.Confirma();
        }
        EXPECT_EQ(gravadas(), QStringList());
        const ChavesPorEscrever antes = ChavesRetidas();
        {
            Transacao registro; // undone after its lookup wrote every key held
            escreve(30, 35);
            EXPECT_EQ(VerificaDuplicataTXT(chave(3)), 1);
            EXPECT_EQ(gravadas().size(), 35);
        }
        RestauraChavesRetidas(antes);
        EXPECT_EQ(gravadas(), QStringList());
        {
            Transacao registro;
            escreve(40, 42);
            EXPECT_EQ(VerificaDuplicataTXT(chave(41)), 1);
            registro.Confirma();
        }
        {
            Transacao registro;
            escreve(50, 51);
            registro.Confirma();
        }
        EscreveChavesTXT();
        fase.Confirma();
    }
    QStringList esperadas;
    for (int i = 0; i < 30; ++i)
        esperadas.append(chave(i));
    esperadas << chave(40) << chave(41) << chave(50);
    EXPECT_EQ(gravadas(), esperadas);
}

TEST_F(ChavesRegistros, ChildKeysCarryTheParentsSequence) {
    SequenciaPai = 0;
    RegistraDuplicata(Registro("R39", " 0003"));
    EXPECT_EQ(ChaveDuplicataTXT(Registro("R40", " 0001")), Registro("R40", " 0001") + "3  ");
    RegistraDuplicata(Registro("R39", " 0004"));
    EXPECT_EQ(ChaveDuplicataTXT(Registro("R40", " 0001")), Registro("R40", " 0001") + "4  ");
}

// The duplicate key of each shape of record: its start, the parent's sequence where it has one,
// and the blanks that make it up.
TEST_F(ChavesRegistros, DuplicateKeyByRecordShape) {
    SequenciaPai = 12;
    const auto registro = [](const QString &tipo) {
        return Registro(tipo, " 0007") + "ABCDEFGHIJ";
    };
    struct Caso {
        const char *tipo;
        qsizetype inicio;
        QString resto;
    };
    const Caso casos[] = {{"R28", 30, ""},       {"R31", 30, ""},       {"R35", 30, ""},
                          {"R19", 24, ""},       {"R40", 24, "12  "},   {"R42", 24, "12  "},
                          {"R44", 24, "12  "},   {"R54", 23, "12    "}, {"R04", 24, "      "},
                          {"R49", 24, "      "}, {"R39", 24, "      "}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString r = registro(c.tipo);
        EXPECT_EQ(ChaveDuplicataTXT(r), r.left(c.inicio) + c.resto);
    }
}

class Perfil : public ChavesRegistros {};

TEST_F(Perfil, SheetsByCharacteristics) {
    struct Caso {
        const char *chave;
        QList<QPair<CampoFixo<1> TypeDeclaracao::*, QString>> campos;
        bool aceito;
        QString erro;
    };
    using D = TypeDeclaracao;
    const QList<Caso> casos = {
        {"R04", {{&D::In_Forma_Tributacao, "2"}}, false, "900020"},
        {"R04", {{&D::In_Forma_Tributacao, "8"}}, false, "900025"},
        {"R47", {{&D::In_Forma_Tributacao, "8"}}, true, ""},
        {"R11", {{&D::In_Forma_Apuracao, "2"}}, false, "900020"},
        {"R11", {{&D::In_Forma_Apuracao, "1"}}, true, ""},
        {"R13",
         {{&D::In_Forma_Tributacao, "8"}, {&D::In_Lucro_Exploracao, "1"}, {&D::In_Refis, "1"}},
         false,
         "900025"},
        {"R13", {{&D::In_Forma_Tributacao, "8"}, {&D::In_Lucro_Exploracao, "0"}}, false, "900020"},
        {"R23C", {{&D::In_Perfumaria, "0"}}, false, "900020"},
        {"R23A", {{&D::In_Combustiveis, "1"}}, true, ""},
        {"R29", {{&D::In_IPI, "1"}}, false, "900795"},
        {"R57", {{&D::In_Refis, "1"}}, true, ""},
        {"R18", {{&D::In_Forma_Tributacao, "7"}, {&D::In_Forma_Apuracao, "3"}}, true, ""},
        {"R18", {{&D::In_Forma_Tributacao, "7"}, {&D::In_Forma_Apuracao, "1"}}, false, "900020"},
        {"R18", {{&D::In_Forma_Tributacao, "6"}, {&D::In_Forma_Apuracao, "2"}}, false, "900020"},
        {"R02", {}, true, ""},
        {"R50", {}, true, ""},
    };
    const TypeDeclaracao base = RegDeclaracao;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        RegDeclaracao = base;
        for (const auto &[campo, valor] : c.campos)
            RegDeclaracao.*campo = valor;
        EXPECT_EQ(Critica_Perfil(c.chave), c.aceito);
        EXPECT_EQ(Erros(0), c.erro.isEmpty()
                                ? QStringList{}
                                : QStringList{QString("00007|%1|01|%2|4").arg(c.chave, c.erro)});
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

TEST_F(Perfil, OneSuccessorOnlyForEvent3) {
    const qint64 d = teste::InsereDeclaracao();
    RegDeclaracao.In_Declaracao = d;
    RegDeclaracao.In_Evento = "3";
    EXPECT_TRUE(Critica_Perfil("R52"));
    teste::InsereLinha("PJ_DADOS_SUCESSORAS", {{"In_Declaracao", d}});
    EXPECT_FALSE(Critica_Perfil("R52"));
    EXPECT_EQ(Erros(d), QStringList{"00007|R52|01|900055|4"});
}

// Sheets 40 and 42 need an operation of their parent sheet, and 39 and 41 refuse a second one
// of type 5; a stored sheet code is compared by its value ("039" is sheet 39).
TEST_F(Perfil, ExteriorOperationsByTheirSheetValue) {
    struct Caso {
        const char *chave;
        QList<QPair<const char *, const char *>> operacoes; // In_Ficha, Co_Tipo_Operacao
        QString erro;                                       // "" when accepted
    };
    const QList<Caso> casos = {
        {"R40", {}, "01|900705"},
        {"R40", {{"39", "1"}}, ""},
        {"R40", {{"039", "1"}}, ""},
        {"R40", {{"41", "1"}}, "01|900705"},
        {"R42", {{"41", "2"}}, ""},
        {"R42", {{"39", "1"}, {"041", "1"}}, ""},
        {"R42", {{"39", "1"}}, "01|900745"},
        {"R39", {{"39", "1"}}, ""},
        {"R39", {{"39", "1"}, {"039", "5"}}, "06|900035"},
        {"R41", {{"41", "5"}}, "06|900045"},
        {"R41", {{"39", "5"}}, ""},
    };
    RegDeclaracao.In_Oper_Exterior = "1";
    RegDeclaracao.In_Oper_Exterior_Pessoa = "1";
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.chave).arg(c.operacoes.size()).toStdString());
        const qint64 d = teste::InsereDeclaracao();
        RegDeclaracao.In_Declaracao = d;
        for (const auto &[ficha, tipo] : c.operacoes)
            teste::InsereLinha(
                "TC_ENTRADAS_SAIDAS_EXTERIOR",
                {{"In_Declaracao", d}, {"In_Ficha", ficha}, {"Co_Tipo_Operacao", tipo}});
        EXPECT_EQ(Critica_Perfil(c.chave), c.erro.isEmpty());
        EXPECT_EQ(Erros(d), c.erro.isEmpty()
                                ? QStringList{}
                                : QStringList{QString("00007|%1|%2|4").arg(c.chave, c.erro)});
    }
}

// Sheet 06C, the only one with signed amounts of format 10.
class Formato10 : public ChavesRegistros {
protected:
    QString Registro06(const char *tipo, const QString &valor) {
        RsDicLayout = SQLDicFichasDicLinhas("06C");
        const LinhaLeiaute *campo = nullptr;
        for (const LinhaLeiaute &l : RsDicLayout->linhas)
            if (!campo && l.Co_Formato[0] == 10)
                campo = &l;
        EXPECT_NE(campo, nullptr);
        t = RsDicLayout->Nu_Pri_Cpo_Tabela + campo->Nu_Ordem_Layout -
            RsDicLayout->Nu_Pri_Cpo_Layout;
        QString registro = Registro(tipo, " 0101");
        for (const LinhaLeiaute &l : RsDicLayout->linhas)
            if (l.Nu_Ordem_Layout >= RsDicLayout->Nu_Pri_Cpo_Layout)
                registro += &l == campo ? "-" + valor.rightJustified(l.Nu_Tamanho - 1, '0')
                                        : QString(l.Nu_Tamanho, '0');
        return registro;
    }
    int t = 0;
};

TEST_F(Formato10, NegativeOnlyInR06OfQualification3) {
    RegDeclaracao.In_Qualificacao_PJ = "3";
    const QString negativo = "12345"; // written with its minus sign
    const QString r06 = Registro06("R06", negativo);
    RegistroTabela linha = NovaLinhaImportada(RsDicLayout->No_Tabela);
    Importa_Registro("06C", r06, linha, 1);
    EXPECT_TRUE(RegistroValido);
    EXPECT_EQ(linha.valores[t].toLongLong(), -teste::Valor("123.45"));
    Importa_Registro("06C", Registro06("R09", negativo), linha, 1);
    EXPECT_FALSE(RegistroValido);
    ASSERT_EQ(Erros(0).size(), 1) << Erros(0).join(",").toStdString();
    EXPECT_TRUE(Erros(0)[0].endsWith("|900245|4"));
}

} // namespace
} // namespace zovi
