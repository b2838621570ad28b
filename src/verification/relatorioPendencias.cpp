#include "verification/relatorioPendencias.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "printkit/cabecalhoRelatorio.h"
#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/textoErro.h"
#include "verification/verificacao.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace zovi {

namespace {
const QString Fonte = "Courier New";
constexpr double TamanhoCabecalho = 11;
constexpr double TamanhoCorpo = 10;
constexpr double Margem = 7;         // left margin, and right margin of rules and right texts
constexpr double ColunaRegistro = 9; // folder, sheet, sequence and kind
constexpr double ColunaMensagem = 17;
constexpr int LarguraDescricao = 78;
constexpr int LarguraMensagem = 70;
constexpr double LimitePagina = 60;  // a record starts a new page below this line
constexpr double InicioCorpo = 16.5; // first line of the body after a page header
const QString PastaIPI = "IPI";
const QString SemImpressora = "Não há impressora instalada.";
const QString SemPendencia = "Não existe Pendência.";
const QString FalhaImpressora = "Não foi possível imprimir, verifique a impressora.";
const QString TituloErroImpressao = "Atenção!";

void CedeVez() {
    QCoreApplication::processEvents();
}

// Yields, then tells whether the report must stop.
bool Cancelado() {
    CedeVez();
    return ImpressaoCancelada;
}

QString TipoPendencia(const QString &tipo) {
    if (tipo == "2")
        return "Erro";
    if (tipo == "4")
        return "Aviso";
    return tipo;
}

// A message's line breaks ("##", stored as CR LF) print as blanks: the report wraps the text
// itself.
QString TextoImpresso(const QVariant &mensagem) {
    return mensagem.toString().replace("\r\n", " ");
}

void ImprimePendencia(PaginaImpressao &pagina, const QSqlQuery &linha) {
    pagina.X = Margem;
    pagina.Y += 1;
    pagina.DefineFonte(Fonte, TamanhoCorpo);
    const QString tipo = TipoPendencia(linha.value("In_Mensagem").toString());

    pagina.DefineNegrito(true);
    QString pasta = linha.value("No_Pasta").toString().trimmed();
    if (pasta == PastaIPI)
        pasta += linha.value("CO_ESTABELECIMENTO").toString();
    pagina.ImprimeEm(ColunaRegistro, pasta);

    const QString descricao = linha.value("No_Descricao").toString();
    if (descricao.trimmed().size() > LarguraDescricao)
        ImprimeTextoPendencia(pagina, descricao, ColunaRegistro, LarguraDescricao);
    else
        pagina.ImprimeEm(ColunaRegistro, descricao.trimmed());

    const QString sequencia = linha.value("CO_SEQUENCIA").toString().trimmed();
    if (!sequencia.isEmpty())
        pagina.ImprimeEm(ColunaRegistro, sequencia);

    pagina.ImprimeEm(ColunaRegistro, tipo + " - ", false);
    pagina.DefineNegrito(false);

    const QString mensagem = TextoImpresso(linha.value("No_Mensagem"));
    if (mensagem.trimmed().size() > LarguraMensagem)
        ImprimeTextoPendencia(pagina, mensagem, ColunaMensagem, LarguraMensagem);
    else
        pagina.ImprimeEm(ColunaMensagem, mensagem.trimmed());
}

void ImprimeRelatorio(QPagedPaintDevice &impressora) {
    PaginaImpressao pagina(impressora);
    int numeroPagina = 1;
    // The lines the last record's message reserved below it.
    int reservadas = 0;
    ImprimeCabecalhoPendencias(pagina, numeroPagina);
    if (ImpressaoCancelada)
        return;

    QSqlQuery linhas;
    if (!SQLPendencias.sql.isEmpty())
        linhas = Executa(SQLPendencias.sql, SQLPendencias.valores);
    if (!linhas.isActive() || !linhas.next()) {
        MostraCaixa(SemPendencia, Caixa::Informacao, TituloAplicacao);
        return;
    }
    do {
        if (Cancelado())
            return;
        if (pagina.Y + reservadas > LimitePagina) {
            ++numeroPagina;
            pagina.NovaPagina();
            if (ImpressaoCancelada)
                return;
            ImprimeCabecalhoPendencias(pagina, numeroPagina);
            if (ImpressaoCancelada)
                return;
            pagina.Y = InicioCorpo;
        }
        reservadas = ContaLinhasTexto(TextoImpresso(linhas.value("No_Mensagem")));
        ImprimePendencia(pagina, linhas);
    } while (linhas.next());
    pagina.Termina();
}
} // namespace

void ImprimeRelatorioPendencias(QPagedPaintDevice *impressora) {
    ImpressaoCancelada = false;
    if (!impressora) {
        MostraCaixa(SemImpressora, Caixa::Critico, TituloAplicacao);
        return;
    }
    try {
        ImprimeRelatorio(*impressora);
    } catch (const ErroZovi &erro) {
        TrataErroImpressaoPendencias(erro);
    }
}

void ImprimeCabecalhoPendencias(PaginaImpressao &pagina, int numeroPagina) {
    const CabecalhoRelatorio cabecalho{pagina, Fonte, TamanhoCabecalho, Margem, Margem};
    if (!cabecalho.Orgaos())
        return;

    pagina.Y += 0.35;
    pagina.DefineFonte(Fonte, TamanhoCabecalho);
    pagina.ImprimeEm(Margem, "QUINTAREL ZOVI " + AnoExercicio);
    pagina.Y += 0.5;
    pagina.ImprimeEm(Margem, LinhaCNPJ(), false);
    cabecalho.ADireita(LinhaAnoCalendario());
    if (Cancelado())
        return;
    pagina.Y += 0.5;
    pagina.ImprimeEm(Margem, LinhaNomeEmpresarial());
    if (Cancelado())
        return;
    pagina.Y += 0.25;
    pagina.ImprimeEm(Margem,
                     QString("Tipo: ") +
                         (RegDeclaracao.In_Retificadora == "1" ? "Retificadora" : "Original"));
    pagina.Y += 0.15;
    cabecalho.Regua();

    pagina.Y += 1;
    pagina.DefineFonte(Fonte, TamanhoCabecalho, true);
    const QString titulo =
        ("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA ZOVI " + AnoExercicio).trimmed();
    cabecalho.Titulo(titulo, numeroPagina);
    if (Cancelado())
        return;
    pagina.Y += 1;
    cabecalho.Regua();

    pagina.Y += 0.25;
    pagina.DefineFonte(Fonte, TamanhoCorpo);
    pagina.ImprimeEm(Margem, "ERRO >>> ", false);
    pagina.DefineNegrito(true);
    pagina.Imprime("IMPEDE ", false);
    pagina.DefineNegrito(false);
    pagina.Imprime("a gravação da declaração.");
    if (Cancelado())
        return;
    pagina.ImprimeEm(Margem, "AVISO >>> ", false);
    pagina.DefineNegrito(true);
    pagina.Imprime("NÃO IMPEDE ", false);
    pagina.DefineNegrito(false);
    pagina.Imprime("a gravação da declaração. Além disso, não  contempla todas ");
    pagina.ImprimeEm(Margem, "as possibilidades de verificação e pode, inclusive, não se "
                             "aplicar à situação da ");
    if (Cancelado())
        return;
    pagina.ImprimeEm(Margem, "pessoa jurídica declarante.");
    pagina.DefineNegrito(true);
    const QString brancos(15, ' ');
    pagina.ImprimeEm(Margem, brancos + "TOTAL DE ERROS = " + QString::number(QtdErros) + brancos +
                                 "TOTAL DE AVISOS = " + QString::number(QtdAvisos));
    cabecalho.Regua();
}

TextoQuebrado QuebraTextoPendencia(const QString &texto, int largura) {
    TextoQuebrado quebrado;
    // Positions from 1, as the wrap rule counts them; a position beyond the end holds none.
    auto caractere = [&](int posicao) {
        return posicao >= 1 && posicao <= texto.size() ? texto[posicao - 1] : QChar();
    };
    auto trecho = [&](int inicio, int tamanho) { return texto.mid(inicio - 1, qMax(0, tamanho)); };

    int restante = texto.trimmed().size();
    int inicio = 1;
    int fim = largura;
    bool primeira = true;
    while (restante >= 1 && inicio <= texto.size()) {
        const QChar c = caractere(fim);
        QString linha;
        if (c.isNull() || c == ' ') {
            linha = primeira ? trecho(inicio, fim) : trecho(inicio, fim - inicio);
            inicio = fim + 1;
        } else if (fim > inicio) {
            --fim;
            continue;
        } else {
            // No blank within the width: the word is cut where the width ends.
            linha = trecho(inicio, largura);
            inicio += linha.size();
        }
        primeira = false;
        linha = linha.trimmed();
        // The next line ends before the blank found in a window as long as this line and its
        // blank, never longer than the width.
        fim = qMin(inicio + 1 + int(linha.size()), inicio + largura);
        quebrado.linhas.append(linha);
        if (restante <= largura) {
            const QString resto = trecho(inicio, fim).trimmed();
            if (!resto.isEmpty())
                quebrado.linhas.append(resto);
            break;
        }
        restante -= linha.size();
        ++quebrado.cortes;
    }
    return quebrado;
}

void ImprimeTextoPendencia(PaginaImpressao &pagina, const QString &texto, double coluna,
                           int largura) {
    CedeVez();
    for (const QString &linha : QuebraTextoPendencia(texto, largura).linhas) {
        if (ImpressaoCancelada)
            return;
        pagina.ImprimeEm(coluna, linha);
    }
}

int ContaLinhasTexto(const QString &texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    return QuebraTextoPendencia(t, LarguraMensagem).cortes + 2;
}

void TrataErroImpressaoPendencias(const ErroZovi &erro) {
    if (!ImpressaoCancelada) {
        ImpressaoCancelada = true;
        MostraCaixa(erro.Numero == ErroImpressora ? FalhaImpressora
                                                  : TextoDoErro(erro.Numero, erro.Descricao),
                    Caixa::Critico, TituloErroImpressao);
    }
    PonteiroPadrao();
}

} // namespace zovi
