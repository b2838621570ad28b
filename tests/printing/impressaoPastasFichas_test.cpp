// The declaration print with the installed sheet printers, on the recording canvas.
#include "printing/jobs/fichaGenerica.h"
#include "printing/jobs/impressaoPastas.h"
#include "printing/paginaFicha.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/cabecalhoOperacao.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/tabelasDeclaracao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/fichasImpressaoTeste.h"
#include "support/paginaGravada.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>

using namespace zovi;
using namespace zovi::teste;

namespace {

// The pages of a printout that hold only the closing rows of a period (a handful of lines under
// the period's repeated heading) while the next period of the same sheet starts at the top of
// the next page; numbered from 1.
QList<int> PaginasDeSobras(const QStringList &paginas) {
    static const QRegularExpression ficha("^Ficha (\\w+) ");
    static const QRegularExpression colunas("^Discriminação\\s+\\S");
    constexpr int PoucasLinhas = 10;
    struct Pagina {
        QString ficha;
        QStringList cabecalhos; // the period headings, in order
        int linhasAbaixo = 0;   // text lines below the first heading
    };
    QList<Pagina> lidas;
    for (const QString &texto : paginas) {
        Pagina pagina;
        for (const QString &linha : texto.split('\n')) {
            const QString simples = linha.simplified();
            if (pagina.ficha.isEmpty())
                if (const auto achado = ficha.match(simples); achado.hasMatch())
                    pagina.ficha = achado.captured(1);
            if (colunas.match(simples).hasMatch())
                pagina.cabecalhos.append(simples);
            else if (!pagina.cabecalhos.isEmpty() && !simples.isEmpty())
                ++pagina.linhasAbaixo;
        }
        lidas.append(pagina);
    }
    QList<int> sobras;
    for (qsizetype k = 1; k + 1 < lidas.size(); ++k) {
        const Pagina &antes = lidas[k - 1], &esta = lidas[k], &depois = lidas[k + 1];
        const bool soContinua = esta.cabecalhos.size() == 1 && !antes.cabecalhos.isEmpty() &&
                                esta.cabecalhos[0] == antes.cabecalhos.last();
        const bool proximoNoTopo =
            !depois.cabecalhos.isEmpty() && depois.cabecalhos[0] != esta.cabecalhos.value(0);
        if (!esta.ficha.isEmpty() && esta.ficha == antes.ficha && esta.ficha == depois.ficha &&
            soContinua && proximoNoTopo && esta.linhasAbaixo < PoucasLinhas)
            sobras.append(int(k + 1));
    }
    return sobras;
}

class ImpressaoPastasFichas : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        CarregaTabelasFichas();
        chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
        impressora = std::make_unique<PaginaGravada>(pastaPdf.filePath("doc.pdf"));
        form.impressora = impressora.get();
        QSqlQuery consulta = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
        consulta.next();
        form.RsDeclaracao = consulta.record();
        ImpressaoFichaCorrente = false;
        // Sheet 03 reports a missing row as an error: the fixture gets its representative.
        if (Contagem("SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?") == 0)
            ExecutaComando("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)",
                           {chave});
    }
    void TearDown() override {
        impressora->Aborta();
        ImpressaoFichaCorrente = false;
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }
    // The sheets whose page header was printed, in order, a sheet continued on a new page once.
    QStringList Titulos() const {
        static const QRegularExpression titulo("^Ficha (\\w+) ");
        QStringList fichas;
        for (const Impresso &impresso : impressora->impressos)
            if (impresso.tamanho == 11 && impresso.negrito)
                if (const auto achado = titulo.match(impresso.texto); achado.hasMatch())
                    if (fichas.isEmpty() || fichas.last() != achado.captured(1))
                        fichas.append(achado.captured(1));
        return fichas;
    }
    QString TabelaDaFicha(const QString &ficha) const {
        for (const auto &linha : IndiceFichas)
            if (linha[IndiceFicha::Ficha] == ficha)
                return linha[IndiceFicha::Tabela].trimmed();
        return {};
    }
    int Contagem(const QString &sql) const { return ValorUnico(sql, {chave}).toInt(); }
    // The fullest declaration printed whole, every folder.
    void ImprimeDeclaracaoCheia() {
        const qint64 cheia = CriaDeclaracaoCheia(PerfilCompleto(1));
        QSqlQuery consulta = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {cheia});
        ASSERT_TRUE(consulta.next());
        form.RsDeclaracao = consulta.record();
        impressora->DefineFonte("Courier New", 12);
        Imprime_Pastas(form, "TODAS");
    }

    qint64 chave = 0;
    QTemporaryDir pastaPdf;
    std::unique_ptr<PaginaGravada> impressora;
    FormImpressao form;
};

// The fullest declaration printed whole: the cover is page 1, every other page opens with the
// CNPJ and a header numbered as the document's page; a line that passes the bottom of a page
// goes to a page of its own header. A page that lines ran onto takes at least three of them,
// never one or two alone; one that continues rows under period columns repeats their heading.
TEST_F(ImpressaoPastasFichas, CadaPaginaComCabecalhoNumerado) {
    ASSERT_NO_FATAL_FAILURE(ImprimeDeclaracaoCheia());
    impressora->Termina();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    const QStringList paginas = PaginasPdf(pastaPdf.filePath("doc.pdf"));
    ASSERT_GT(paginas.size(), 100);
    EXPECT_TRUE(paginas[0].contains("MINISTÉRIO DA QUORELA"));
    const QRegularExpression cabecalho(
        "^CNPJ 11\\.222\\.333/0001-81 +ZOVI 2005 +Ano-Calendário 2004 +Pag\\. ([\\d.]+)\\n");
    for (qsizetype k = 1; k < paginas.size(); ++k) {
        const QString pagina = paginas[k].trimmed() + "\n";
        const QRegularExpressionMatch numero = cabecalho.match(pagina);
        ASSERT_TRUE(numero.hasMatch()) << "página " << k + 1 << ":\n" << pagina.toStdString();
        EXPECT_EQ(numero.captured(1).remove('.').toInt(), k + 1) << pagina.toStdString();
    }
    EXPECT_EQ(form.PaginaImpressao, paginas.size());

    // "Discriminação" and the period's title: the heading of a sheet's period columns.
    static const QRegularExpression colunas("^Discriminação\\s+\\S");
    const auto cabecalhosColunas = [&paginas](int pagina) {
        QStringList cabecalhos;
        for (const QString &linha : paginas[pagina - 1].split('\n'))
            if (colunas.match(linha.trimmed()).hasMatch())
                cabecalhos.append(linha.simplified());
        return cabecalhos;
    };
    int continuadas = 0;
    for (qsizetype k = 0; k < impressora->paginasPassadas.size(); ++k) {
        const int pagina = impressora->paginasPassadas[k];
        QList<double> linhas;
        for (const Impresso &impresso : impressora->impressos)
            if (impresso.pagina == pagina && !impresso.texto.isEmpty() &&
                impresso.linha >= impressora->linhasPassadas[k] && !linhas.contains(impresso.linha))
                linhas.append(impresso.linha);
        EXPECT_GE(linhas.size(), 3) << "página " << pagina;
        const QStringList anteriores = cabecalhosColunas(pagina - 1);
        if (!anteriores.isEmpty()) {
            ++continuadas;
            const QStringList estes = cabecalhosColunas(pagina);
            EXPECT_EQ(estes.value(0), anteriores.last()) << "página " << pagina;
        }
    }
    EXPECT_GT(continuadas, 20);
    // Periods fill a page before the next begins: no page for the last rows of one alone.
    EXPECT_EQ(PaginasDeSobras(paginas), QList<int>{});
}

// The fullest declaration printed whole: a row's wrapped description stays on one page; no page
// that lines ran onto opens with the rest of a row begun on the page before.
TEST_F(ImpressaoPastasFichas, LinhaQuebradaNaoSeParteEntrePaginas) {
    ASSERT_NO_FATAL_FAILURE(ImprimeDeclaracaoCheia());
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // The descriptions of the value-grid sheets as printed, after their line's number.
    QStringList descricoes;
    for (const auto &linha : IndiceFichas) {
        const QString ficha = linha[IndiceFicha::Ficha].trimmed();
        if (ficha.isEmpty() || ColunasFichaGenerica(ficha) == 0)
            continue;
        for (const LinhaFicha &l : LinhasDoDicionario(ficha, ApresentacaoImpressao)) {
            const QString palavras = l.descricao.split(' ', Qt::SkipEmptyParts).join(' ');
            descricoes.append(l.item > 0 ? QString::number(l.item) + "." + palavras : palavras);
        }
    }
    ASSERT_GT(descricoes.size(), 1000);
    int conferidas = 0;
    for (qsizetype k = 0; k < impressora->paginasPassadas.size(); ++k) {
        const int pagina = impressora->paginasPassadas[k];
        QString ultima, primeira; // at the margin: the last line before, the line that went over
        for (const Impresso &impresso : impressora->impressos) {
            if (impresso.texto.isEmpty() || impresso.coluna != MargemImpressao)
                continue;
            if (impresso.pagina == pagina - 1)
                ultima = impresso.texto;
            else if (impresso.pagina == pagina && impresso.linha == impressora->linhasPassadas[k] &&
                     primeira.isEmpty())
                primeira = impresso.texto;
        }
        if (ultima.isEmpty() || primeira.isEmpty())
            continue;
        ++conferidas;
        // Lines of one description: it holds them joined at a blank, or inside a long word.
        if (std::any_of(descricoes.begin(), descricoes.end(), [&](const QString &d) {
                return d.contains(ultima + " " + primeira) || d.contains(ultima + primeira);
            }))
            ADD_FAILURE() << "página " << pagina << ": \"" << ultima.toStdString() << "\" / \""
                          << primeira.toStdString() << "\"";
    }
    EXPECT_GT(conferidas, 20);
}

// Sheets 11 and 16 of real profit and 14A of presumed profit printed alone: each period starts
// where its heading and first rows fit, so no page holds only the last rows of the one before.
TEST_F(ImpressaoPastasFichas, FichaSozinhaSemPaginaDeSobras) {
    QVariantMap presumido = PerfilCompleto(2);
    presumido["In_Refis"] = "0";
    const struct {
        const char *ficha;
        QVariantMap perfil;
    } casos[] = {{"11", PerfilCompleto(1)}, {"16", PerfilCompleto(1)}, {"14A", presumido}};
    ImpressaoFichaCorrente = true;
    for (const auto &caso : casos) {
        const qint64 declaracao = CriaDeclaracaoCheia(caso.perfil);
        QSqlQuery consulta =
            Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {declaracao});
        ASSERT_TRUE(consulta.next());
        const QString arquivo = pastaPdf.filePath(QString(caso.ficha) + ".pdf");
        PaginaGravada documento(arquivo);
        documento.DefineFonte("Courier New", 12);
        form = {};
        form.impressora = &documento;
        form.RsDeclaracao = consulta.record();
        FichaCorrente = caso.ficha;
        Imprime_Ficha_Corrente(form);
        documento.Termina();
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << caso.ficha;
        const QStringList paginas = PaginasPdf(arquivo);
        ASSERT_GT(paginas.size(), 1) << caso.ficha;
        EXPECT_EQ(PaginasDeSobras(paginas), QList<int>{}) << caso.ficha;
    }
}

// Folder mode: the cover, 01 and 02 open the document without a page number; the full 02 runs
// onto a second page, which opens with its header "Pag. 2".
TEST_F(ImpressaoPastasFichas, PrimeiraPaginaSemNumero) {
    Imprime_Pastas(form, "TODAS");
    const auto naPagina = [this](const QString &inicio) {
        for (const Impresso &impresso : impressora->impressos)
            if (impresso.texto.startsWith(inicio))
                return impresso.pagina;
        return 0;
    };
    EXPECT_EQ(naPagina("MINISTÉRIO"), 1);
    ASSERT_GT(naPagina("Correio Eletrônico: "), 0);
    const Impresso *numerado = nullptr;
    for (const Impresso &impresso : impressora->impressos)
        if (impresso.texto.contains("Pag. ")) {
            numerado = &impresso;
            break;
        }
    ASSERT_NE(numerado, nullptr);
    EXPECT_TRUE(numerado->texto.endsWith("Pag. 2")) << numerado->texto.toStdString();
    EXPECT_EQ(numerado->pagina, 2);
    EXPECT_EQ(naPagina("Correio Eletrônico: "), 2);
    EXPECT_GT(form.PaginaImpressao, 10);
}

// Two establishments: 28 and its sheets 29 to 35, then 28 and 29 to 35 again.
TEST_F(ImpressaoPastasFichas, DoisEstabelecimentos) {
    ASSERT_EQ(Contagem("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"), 2);
    Imprime_Pastas(form, "TODAS");
    QStringList filhas;
    for (const auto &linha : IndiceFichas) {
        const int cabeca = linha[IndiceFicha::Ficha].left(2).toInt();
        if (cabeca >= 29 && cabeca <= 35)
            filhas.append(linha[IndiceFicha::Ficha]);
    }
    ASSERT_FALSE(filhas.isEmpty());
    QStringList estabelecimentos;
    for (const QString &ficha : Titulos())
        if (ficha.left(2).toInt() >= 28 && ficha.left(2).toInt() <= 35)
            estabelecimentos.append(ficha);
    EXPECT_EQ(estabelecimentos, QStringList{"28"} + filhas + QStringList{"28"} + filhas);
}

// Folder mode: an operation of 39 without persons prints no title of sheet 40.
TEST_F(ImpressaoPastasFichas, OperacaoSemPessoasSemTitulo40) {
    const QString pessoas = TabelaDaFicha("40");
    ASSERT_FALSE(pessoas.isEmpty());
    const QString operacoes = "SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE "
                              "In_Declaracao = ? AND In_Ficha = '39'";
    const int total = Contagem("SELECT count(*) FROM (" + operacoes + ")");
    ASSERT_GE(total, 1);
    ExecutaComando("DELETE FROM " + pessoas + " WHERE In_Ficha = '40' AND In_Seq_Ent_Sai = (" +
                       operacoes + " ORDER BY Nu_Ordem LIMIT 1)",
                   {chave});
    const int comPessoas =
        Contagem("SELECT count(DISTINCT In_Seq_Ent_Sai) FROM " + pessoas +
                 " WHERE In_Ficha = '40' AND In_Seq_Ent_Sai IN (" + operacoes + ")");
    ASSERT_EQ(comPessoas, total - 1);
    Imprime_Pastas(form, "TODAS");
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, "40");
    const QString titulo40 = montagem.RegConfigFicha.No_Descricao_Impressao;
    ASSERT_FALSE(titulo40.isEmpty());
    EXPECT_EQ(impressora->Textos().count(titulo40), comPessoas);
    int cabecalhos39 = 0;
    for (const Impresso &impresso : impressora->impressos)
        cabecalhos39 += impresso.tamanho == 11 && impresso.texto.startsWith("Ficha 39 ");
    EXPECT_EQ(cabecalhos39, total);
}

// Sheet 43 without companies: the blank templates of 43 and 44, one after the other.
TEST_F(ImpressaoPastasFichas, SemEmpresasModelosDe43E44) {
    ExecutaComando("DELETE FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?", {chave});
    Imprime_Pastas(form, "TODAS");
    const QStringList titulos = Titulos();
    const qsizetype de43 = titulos.indexOf("43");
    ASSERT_GE(de43, 0);
    ASSERT_LT(de43 + 1, titulos.size());
    EXPECT_EQ(titulos[de43 + 1], "44");
    EXPECT_TRUE(caixa.exibidas.isEmpty())
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas[0].texto.toStdString());
}

// Sheet 40 as the current sheet: the heading of the operation chosen on screen, read afresh.
TEST_F(ImpressaoPastasFichas, Ficha40CorrenteComCabecalhoDaOperacao) {
    SeqEntSai39 = Contagem("SELECT min(In_Seq_Ent_Sai) FROM " + TabelaDaFicha("40") +
                           " WHERE In_Ficha = '40' AND In_Seq_Ent_Sai IN (SELECT In_Seq_Ent_Sai "
                           "FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ?)");
    ASSERT_GT(SeqEntSai39, 0);
    aCabecalhoOperacao = {};
    FichaCorrente = "40";
    ImpressaoFichaCorrente = true;
    Imprime_Ficha_Corrente(form);
    EXPECT_TRUE(caixa.exibidas.isEmpty())
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas[0].texto.toStdString());
    ASSERT_FALSE(aCabecalhoOperacao[4].isEmpty());
    EXPECT_TRUE(impressora->Textos().contains(aCabecalhoOperacao[4]));
    EXPECT_EQ(impressora->Textos().filter("Nome da Pessoa Jurídica/Física: ").size(),
              ValorUnico("SELECT count(*) FROM " + TabelaDaFicha("40") +
                             " WHERE In_Ficha = '40' AND In_Seq_Ent_Sai = ?",
                         {SeqEntSai39})
                  .toInt());
}

} // namespace
