#include "fileformat/registrosRecibo.h"
#include "fileformat/valoresControle.h"
#include "fileformat/valoresControle.h"
#include "printing/receipt/impressaoRecibo.h"
#include "printing/receipt/leitorRecibo.h"
#include "printkit/trabalhosImpressao.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/paginaGravada.h"
#include "support/reciboTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

const QString Danificado = "O arquivo de Complemento do Recibo está danificado.";
const QDateTime Momento(QDate(2005, 3, 15), QTime(10, 20, 30));

void Escreve(const QString &caminho, const QByteArray &bytes) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
}

QByteArray Le(const QString &caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// A declaration written by the real writer into its folder; receipts made beside it.
class Recibo : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        MontaDeclaracaoArquivo();
        declaracao = GravaDeclaracaoRecibo();
        ASSERT_FALSE(declaracao.isEmpty());
        pasta = QFileInfo(declaracao).path();
        header = HeaderDeclaracao(declaracao);
        caixa.exibidas.clear();
        ImpressaoCancelada = false;
    }
    QString Rec() const { return declaracao.chopped(3) + "rec"; }
    // A volume holding a copy of the declaration (and what the test adds).
    QString Volume() {
        const QString caminho = volume.filePath(QFileInfo(declaracao).fileName());
        QFile::copy(declaracao, caminho);
        return volume.path();
    }
    QStringList Imprime() {
        impressora = std::make_unique<PaginaGravada>(pdfs.filePath("recibo.pdf"));
        ImprimeRecibo(*impressora);
        const QStringList textos = impressora->Textos();
        impressora->Aborta();
        return textos;
    }
    QString Mensagem() const {
        return caixa.exibidas.isEmpty() ? QString() : caixa.exibidas[0].texto;
    }

    QString declaracao, pasta;
    QByteArray header;
    QTemporaryDir volume, pdfs;
    std::unique_ptr<PaginaGravada> impressora;
};

TEST(NumeroReciboDeclaracao, ControleComDoisDigitos) {
    EXPECT_EQ(NumeroReciboDeclaracao("0123456789"), "012345678978");
    EXPECT_EQ(FormataMascara(NumeroReciboDeclaracao("0123456789"), Mascara::ReciboRetificada),
              "01.23.45.67.89-78");
}

// The .dec alone: the writer's file passes, its receipt records loaded; the box stays empty
// beside the "Atenção!" lines, the control value printed.
TEST_F(Recibo, DeclaracaoSemRecibo) {
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao)) << Mensagem().toStdString();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(ValorControleHeader, QString::fromLatin1(header.mid(101, 10)));
    EXPECT_EQ(RegReciboIdentificacao.Nu_CNPJ, "11222333000181");
    EXPECT_TRUE(NumeroReciboTransmissao.isEmpty());
    const QStringList textos = Imprime();
    EXPECT_TRUE(textos.contains("Atenção! Para retificar esta declaração será"));
    EXPECT_TRUE(textos.filter("Declaração recebida").isEmpty());
    EXPECT_TRUE(
        textos.contains("Controle: " + FormataMascara(ValorControleHeader, "@@.@@.@@.@@.@@")));
    EXPECT_TRUE(textos.contains(
        QString(9, ' ') +
        FormataMascara(NumeroReciboDeclaracao(ValorControleHeader), Mascara::ReciboRetificada)));
}

// An authentic .rec: the reception lines for its moment and number; indicator 2 with subcode
// 999 leaves the code alone as the complement.
TEST_F(Recibo, ReciboAutentico) {
    Escreve(Rec(), ReciboTransmissao(declaracao, Momento));
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao)) << Mensagem().toStdString();
    ASSERT_TRUE(NumeroReciboTransmissao.endsWith("REC"));
    const QStringList textos = Imprime();
    EXPECT_TRUE(textos.contains("Declaração recebida via Internet"));
    EXPECT_TRUE(textos.contains("pelo Agente Receptor QUIVRA"));
    EXPECT_TRUE(textos.contains("em 15/03/2005 às 10:20:30"));
    // Labelled so that it is not taken for the number a rectifying declaration asks for.
    EXPECT_TRUE(
        textos.contains(QString::fromUtf8("Nº de recepção: ") +
                        FormataMascara(NumeroReciboTransmissao.left(10), "@@.@@.@@.@@.@@")));

    Escreve(Rec(), ReciboTransmissao(declaracao, Momento, "2AB999"));
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
    EXPECT_EQ(ComplementoRecepcao, "AB");
    EXPECT_TRUE(Imprime().contains("Declaração recebida via Internet AB"));
}

// One byte changed in the .rec or the .bin, or a .bin of another control number: the damaged
// receipt message and nothing to print.
TEST_F(Recibo, ReciboDanificado) {
    QByteArray rec = ReciboTransmissao(declaracao, Momento);
    rec[26 + 2 + 40] = rec[26 + 2 + 40] == '1' ? '2' : '1';
    Escreve(Rec(), rec);
    EXPECT_FALSE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, Danificado);
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Informacao);
    QFile::remove(Rec());

    const QString bin = declaracao.chopped(3) + "bin";
    struct Caso {
        const char *nome;
        QByteArray conteudo;
        bool aceito;
    };
    QByteArray alterado = ComplementoRecibo(declaracao, Momento);
    alterado[5] = alterado[5] == 'a' ? 'b' : 'a';
    const Caso casos[] = {
        {"autêntico", ComplementoRecibo(declaracao, Momento), true},
        {"byte alterado", alterado, false},
        {"outro controle", ComplementoRecibo(declaracao, Momento, "9999999999"), false},
    };
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        Escreve(bin, c.conteudo);
        EXPECT_EQ(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao), c.aceito) << c.nome;
        if (c.aceito) {
            EXPECT_TRUE(NumeroReciboTransmissao.endsWith("BIN")) << c.nome;
            EXPECT_EQ(AgenteReceptor, "AGENTE01");
            EXPECT_EQ(DataRecepcao, "15032005");
        } else {
            EXPECT_EQ(Mensagem(), Danificado) << c.nome;
            EXPECT_TRUE(NumeroReciboTransmissao.isEmpty());
        }
    }
}

// The entries of a volume: a fourth one refuses before any file is read (entries the system
// keeps do not count); the .REC wins over the .BIN; a .REC named by the first 8 characters is
// accepted; a .dec renamed in its first 8 characters fails its header.
TEST_F(Recibo, EntradasDoVolume) {
    const QString unidade = Volume();
    const QString nome = QFileInfo(declaracao).fileName();
    QDir(unidade).mkdir("lost+found");
    Escreve(unidade + "/.Trash-1000", "");
    Escreve(unidade + "/" + nome.chopped(3) + "REC", ReciboTransmissao(declaracao, Momento));
    Escreve(unidade + "/" + nome.chopped(3) + "BIN", ComplementoRecibo(declaracao, Momento));
    ASSERT_TRUE(LeRecibo(unidade, OrigemRecibo::Unidade)) << Mensagem().toStdString();
    EXPECT_TRUE(NumeroReciboTransmissao.endsWith("REC"));

    Escreve(unidade + "/outro.txt", "x");
    EXPECT_FALSE(LeRecibo(unidade, OrigemRecibo::Unidade));
    EXPECT_EQ(Mensagem(), MontaTextoMensagem(TextoMensagem("001125"), unidade + "/"));
    QFile::remove(unidade + "/outro.txt");
    QFile::remove(unidade + "/" + nome.chopped(3) + "BIN");

    caixa.exibidas.clear();
    QFile::rename(unidade + "/" + nome.chopped(3) + "REC", unidade + "/" + nome.left(8) + ".REC");
    EXPECT_TRUE(LeRecibo(unidade, OrigemRecibo::Unidade)) << Mensagem().toStdString();
    EXPECT_TRUE(NumeroReciboTransmissao.endsWith("REC"));
    QFile::remove(unidade + "/" + nome.left(8) + ".REC");

    caixa.exibidas.clear();
    QFile::rename(unidade + "/" + nome, unidade + "/99" + nome.mid(2));
    EXPECT_FALSE(LeRecibo(unidade, OrigemRecibo::Unidade));
    EXPECT_EQ(Mensagem(), MontaTextoMensagem(TextoMensagem("001115")));
}

// The lines after the header with every check value and R9's running value made again by the
// writer's own routine, as the writer would have chained them.
QByteArray Encadeia(QList<QByteArray> linhas) {
    int32_t acumulado = 0;
    QByteArray texto;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        QByteArray corpo = linhas[i].chopped(TamanhoValorControle);
        if (corpo.startsWith("R9"))
            corpo.replace(122, TamanhoValorControle, texto);
        linhas[i] = corpo + CalcHash10(corpo, acumulado, texto);
    }
    return linhas.join("\r\n") + "\r\n";
}

// Receipt records out of place, with a sound chain: a second REC001, or REC003 missing, fail
// the count of five; a REC004 is passed over.
TEST_F(Recibo, RegistrosDoRecibo) {
    const QByteArray original = Le(declaracao);
    QList<QByteArray> linhas = original.split('\n');
    linhas.removeLast();
    for (QByteArray &linha : linhas)
        linha.chop(1);
    ASSERT_EQ(Encadeia(linhas), original);
    qsizetype rec001 = -1, rec003 = -1;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].startsWith("REC001"))
            rec001 = i;
        if (linhas[i].startsWith("REC003"))
            rec003 = i;
    }
    ASSERT_GT(rec001, 0);
    ASSERT_GT(rec003, 0);
    QList<QByteArray> duplicado = linhas;
    duplicado.insert(rec001, linhas[rec001]);
    QList<QByteArray> semRec003 = linhas;
    semRec003.removeAt(rec003);
    QList<QByteArray> comRec004 = linhas;
    comRec004.insert(rec003 + 1, "REC004" + QByteArray(40, '0') + QByteArray(10, '0'));
    const struct {
        const char *nome;
        QList<QByteArray> linhas;
        bool aceito;
    } casos[] = {{"REC001 repetido", duplicado, false},
                 {"sem REC003", semRec003, false},
                 {"REC004", comRec004, true}};
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        Escreve(declaracao, Encadeia(c.linhas));
        EXPECT_EQ(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao), c.aceito) << c.nome;
        EXPECT_EQ(Mensagem(), c.aceito ? QString() : MontaTextoMensagem(TextoMensagem("001115")))
            << c.nome;
    }
    Escreve(declaracao, original);
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
}

// The late-filing penalty by its base; a rectifying declaration prints the rectified number
// and no penalty.
TEST_F(Recibo, Multa) {
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
    struct Caso {
        const char *base;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"2500,00", {"Valor da Multa em caso de entrega da declaração fora do prazo: R$ 500,00."}},
        {"2500,01",
         {"declaração, caso apresentada fora do prazo R$ 2.500,01, respeitado o valor mínimo de",
          "R$ 500,00."}},
        {"25000,00", {"declaração, caso apresentada fora do prazo: R$ 25.000,00"}},
    };
    for (const Caso &c : casos) {
        RegReciboValores.BaseMulta = QString(c.base);
        const QStringList textos = Imprime();
        for (const QString &linha : c.linhas)
            EXPECT_TRUE(textos.contains(linha)) << c.base << " " << linha.toStdString();
    }
    RegReciboIdentificacao.In_Retificadora = "1";
    RegReciboIdentificacao.Nu_RecDecRetificada = "123456789012";
    const QStringList textos = Imprime();
    EXPECT_TRUE(textos.contains("Declaração Retificadora:  SIM"));
    EXPECT_TRUE(textos.contains("Número do Recibo da Declaração Retificada:  12.34.56.78.90-12"));
    EXPECT_TRUE(textos.filter("multa").isEmpty());
    EXPECT_TRUE(textos.filter("Multa").isEmpty());
}

// The representative's CPF, telephone and fax: an empty one prints nothing, neither its mask nor
// its parentheses; a DDD stored with blanks prints trimmed.
TEST_F(Recibo, RepresentanteComCamposVazios) {
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
    struct Caso {
        const char *cpf, *ddd, *telefone, *dddFax, *fax;
        QString linhaCpf, linhaTelefone;
    };
    const Caso casos[] = {
        {"", "", "", "", "", "CPF: ", "Telefone:    Ramal:    FAX: "},
        {"", "11  ", "32221234", "", "", "CPF: ", "Telefone: (11) 32221234   Ramal:    FAX: "},
        {"12345678901", "11", "32221234", "11", "32229999", "CPF: 123.456.789-01",
         "Telefone: (11) 32221234   Ramal:    FAX: (11) 32229999"},
    };
    for (const Caso &c : casos) {
        RegReciboRepresentante.Nu_CPF_Representante = QString(c.cpf);
        RegReciboRepresentante.Nu_DDD_Telefone_Representante = QString(c.ddd);
        RegReciboRepresentante.Nu_Telefone_Representante = QString(c.telefone);
        RegReciboRepresentante.Nu_Ramal_Representante = QString();
        RegReciboRepresentante.Nu_DDD_Fax_Representante = QString(c.dddFax);
        RegReciboRepresentante.Nu_Fax_Representante = QString(c.fax);
        const QStringList textos = Imprime();
        EXPECT_TRUE(textos.contains(c.linhaCpf)) << textos.filter("CPF").join("|").toStdString();
        EXPECT_TRUE(textos.contains(c.linhaTelefone))
            << textos.filter("Telefone").join("|").toStdString();
    }
}

// An immune entity of type 12, normal and annual: the RET table, the annual CSLL block and the
// estimate table without the income tax column.
TEST_F(Recibo, ImuneTipo12) {
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
    TypeReciboIdentificacao &r = RegReciboIdentificacao;
    r.In_Forma_Tributacao = "6";
    r.In_Tipo_Entidade_Imunes_Isentas = "12";
    r.In_Situacao_Declaracao = "0";
    r.In_Forma_Apuracao = "1";
    r.In_Qualificacao_PJ = "0";
    RegReciboValores.Meses[2][0] = QString("1234,56");
    const QStringList textos = Imprime();
    EXPECT_TRUE(textos.contains(QString::fromUtf8("IMPOSTO A PAGAR APURADO PELO RET ")));
    EXPECT_TRUE(textos.contains(QString::fromUtf8("CONTRIBUIÇÃO SOCIAL APURAÇÃO ANUAL")));
    EXPECT_TRUE(textos.contains(QString::fromUtf8(" CSLL - APURAÇÃO POR ESTIMATIVA")));
    EXPECT_TRUE(textos.filter("IR a Pagar").isEmpty());
    EXPECT_FALSE(textos.contains("1.234,56"));
}

// The RET table is printed for the entity types that may opt for it (06 and 12) only: not for
// the other fund administrator (11) nor for another immune entity.
TEST_F(Recibo, TabelaDoRETSoDosTiposQueOptam) {
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
    const std::pair<const char *, bool> casos[] = {
        {"06", true}, {"12", true}, {"11", false}, {"01", false}};
    for (const auto &[tipo, comRET] : casos) {
        TypeReciboIdentificacao &r = RegReciboIdentificacao;
        r.In_Forma_Tributacao = "6";
        r.In_Tipo_Entidade_Imunes_Isentas = tipo;
        r.In_Situacao_Declaracao = "0";
        r.In_Forma_Apuracao = "1";
        r.In_Qualificacao_PJ = "0";
        EXPECT_EQ(Imprime().contains(QString::fromUtf8("IMPOSTO A PAGAR APURADO PELO RET ")),
                  comRET)
            << tipo;
    }
}

// Job 2 over the writer's file: its PDF shows the CNPJ and the control value.
TEST_F(Recibo, PdfDoRecibo) {
    ASSERT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao));
    const QString arquivo = pdfs.filePath("job2.pdf");
    {
        QPdfWriter pdf(arquivo);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
        ExecutaTrabalhoImpressao(Impressao::Recibo, &pdf);
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    QProcess processo;
    processo.start("pdftotext", {"-layout", arquivo, "-"});
    processo.waitForFinished();
    const QString texto = QString::fromUtf8(processo.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("CNPJ: 11.222.333/0001-81")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(FormataMascara(ValorControleHeader, "@@.@@.@@.@@.@@")));

    Impressao_Recibo(nullptr);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não há impressora instalada.");
}

} // namespace
