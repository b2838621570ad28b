#include "printing/jobs/fichaGenerica.h"

#include "printing/paginaFicha.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/tabelaFicha.h"
#include "shell/estadoComandos.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"
#include "store/perfilFicha.h"
#include "store/periodosDeclaracao.h"
#include "store/periodosFicha.h"
#include "store/tipoPeriodo.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace zovi {

int ColunasFichaGenerica(const QString &ficha) {
    const PerfilFicha perfil = PerfilDaFicha(ficha);
    // Sheet 44 is printed once per foreign company, by its own job.
    if (!perfil.gravadaPelaGrade || perfil.numero == 44)
        return 0;
    return perfil.colunasValor;
}

namespace {
constexpr int LarguraCampoValor = 18;
constexpr double EspacoAntesValores = 1; // columns kept blank between a description and a value
constexpr double ColunaReguaParcial = 59;
constexpr double ColunaReguaParcial56B = 62;
const QString Discriminacao = "Discriminação";

// Rows of sheet 07 (lines of the shipped dictionary) printed with a format of their own.
constexpr int LinhaPercentual07 = 11;
constexpr int LinhaData07A = 22;
constexpr int LinhaData07B = 33;

// A period's last rows go over to a new page at least so many together, and a period starts on
// a page only where its heading and so many rows fit.
constexpr int LinhasJuntas = 3;
// The tallest period heading, in lines, with the blank line and rule before it; the lines of
// the form of calculation that follow it on sheets 11 and 16.
constexpr double AlturaCabecalhoPeriodo = 6;
constexpr double LinhasForma = 3;

// How a sheet's periods go over the pages: how many start on a page (0: the kind's own, a month
// or two quarters) and the row after which a period goes on to a new page (-1: none).
struct PaginacaoFicha {
    int porPagina = 0;
    int quebraDepoisDaLinha = -1;
};

PaginacaoFicha PaginacaoDe(const QString &ficha) {
    // clang-format off
    static const QHash<QString, PaginacaoFicha> paginacoes = {
        // By month.
        {"11", {3}},  {"16", {3}},  {"57", {3}},
        {"23B", {3}}, {"23C", {3}}, {"23D", {3}}, {"23E", {3}}, {"23J", {3}},
        {"27B", {3}}, {"27C", {3}}, {"27D", {3}}, {"27E", {3}}, {"27J", {3}},
        {"22C", {2}}, {"26C", {2}}, {"23F", {2}}, {"27F", {2}},
        {"23A", {1, 64}}, {"27A", {1, 64}},
        // By quarter.
        {"04A", {1}}, {"04AR", {1}}, {"05A", {1}}, {"05AR", {1}}, {"05B", {1}},
        {"06A", {1}}, {"06AR", {1}}, {"06B", {1}}, {"06C", {1}}, {"08", {1}},
        {"09A", {1}}, {"09AR", {1}}, {"09C", {1}}, {"10", {1}},  {"15", {1}},
        {"17", {1}},  {"17R", {1}},
        {"13", {1, 59}}, {"14B", {1, 62}},
        {"18B", {4}}, {"36", {4}},
    };
    // clang-format on
    return paginacoes.value(ficha);
}

enum class Apresentacao { Mensal, Anual, Trimestral };

PaginaImpressao &Impressora(FormImpressao &form) {
    return *form.impressora;
}

QString Brancos(int n) {
    return QString(n, ' ');
}

// Characters from the 1-based position, as many as asked.
QString Trecho(const QString &texto, int inicio, int quantidade) {
    return texto.mid(inicio - 1, quantidade);
}

void QuartoLinha(FormImpressao &form) {
    Impressora(form).Y += 0.25;
}

void LinhaVazia(FormImpressao &form) {
    Impressora(form).NovaLinha();
}

// The sheet rule from the left edge of the line.
void Regua(FormImpressao &form) {
    Impressora(form).X = 0;
    ReguaFicha(form);
    Impressora(form).X = 0;
}

// A rule from the column to the right margin.
void ReguaParcial(FormImpressao &form, double coluna) {
    PaginaImpressao &impressora = Impressora(form);
    const double y = impressora.Y;
    impressora.LarguraTraco = 2;
    impressora.Traco(coluna, y, impressora.LarguraEscala() - 1, y);
    impressora.X = 0;
}

// "Discriminação" at the margin; the line continues.
void Discrimina(FormImpressao &form) {
    Impressora(form).ImprimeEm(MargemImpressao, Discriminacao, false);
}

QString Celula(const FichaEmMontagem &montagem, int linha, int coluna) {
    const MatrizGrade &grade = montagem.ArrayGrid;
    if (linha < 0 || linha >= grade.Linhas() || coluna < 0 || coluna >= grade.Colunas())
        return {};
    return grade(linha, coluna);
}

// The cell of a line kept through a text mask ("@": registration numbers, dates) holds the
// characters as stored: the page shows them through the line's mask, as the grid does.
QString CelulaPelaMascara(const FichaEmMontagem &montagem, int linha, int coluna, int colunaValor) {
    const QString celula = Celula(montagem, linha, coluna);
    if (linha >= montagem.LinhasFicha.size() || celula.trimmed().isEmpty())
        return celula;
    const QString &mascara = montagem.LinhasFicha[linha].Coluna(colunaValor).mascaraExibicao;
    return mascara.startsWith('@') ? FormataMascara(celula.trimmed(), mascara).trimmed() : celula;
}

QString Campo(const QString &texto) {
    return texto.rightJustified(LarguraCampoValor, ' ');
}

// The cells of `quantidade` value columns from `coluna`, each right-aligned in its field.
QString Campos(const FichaEmMontagem &montagem, int linha, int coluna, int quantidade,
               const QString &separador = " ") {
    QStringList campos;
    for (int i = 0; i < quantidade; ++i)
        campos.append(Campo(Celula(montagem, linha, coluna + i)));
    return campos.join(separador);
}

int LinhaDicionario(const FichaEmMontagem &montagem, int linha) {
    return linha < montagem.LinhasFicha.size() ? montagem.LinhasFicha[linha].linhaCorrida : 0;
}

// Cells hold display texts: they are read back as pt-BR numbers before the format.
QString FormatoMoeda(const QString &celula) {
    const auto valor = Moeda::DeTexto(celula);
    return valor ? valor->Formata(2, true) : celula;
}

QString FormatoPercentual(const QString &celula) {
    QString numero = celula;
    numero.remove('%');
    const auto valor = Moeda::DeTexto(numero);
    return valor ? valor->Formata(4, false) + " %" : celula;
}

// A day and month ("1503" or its display "15/03/...") with the declaration's year.
QString FormatoDiaMes(const QString &celula) {
    QString digitos;
    for (const QChar c : celula)
        if (c.isDigit())
            digitos += c;
    if (digitos.size() < 4)
        return {};
    return digitos.left(2) + "/" + digitos.mid(2, 2) + "/" +
           AnoDaSituacao(RegDeclaracao.In_Situacao_Declaracao);
}

// The cell of a one-column row, with the rows some sheets format themselves.
QString ValorUmaColuna(const FichaEmMontagem &montagem, const QString &ficha, int linha, int coluna,
                       Apresentacao apresentacao) {
    const QString celula = Celula(montagem, linha, coluna);
    if (ficha == "17" && linha >= 2 && linha <= 4)
        return FormatoMoeda(celula.trimmed());
    if (ficha == "18A" && linha == 1 && apresentacao == Apresentacao::Trimestral)
        return FormatoMoeda(celula.trimmed());
    if (ficha == "07") {
        const int linhaDicionario = LinhaDicionario(montagem, linha);
        if (linhaDicionario == LinhaPercentual07)
            return FormatoPercentual(celula.trimmed());
        if (linhaDicionario == LinhaData07A || linhaDicionario == LinhaData07B)
            return FormatoDiaMes(celula);
    }
    return celula;
}

// The description after the line's number, the one the grid shows beside it and the messages
// name; headings have none.
QString Descricao(const FichaEmMontagem &montagem, int linha) {
    if (linha >= montagem.LinhasFicha.size())
        return {};
    const LinhaFicha &l = montagem.LinhasFicha[linha];
    return l.item > 0 ? QString::number(l.item) + "." + l.descricao : l.descricao;
}

// The description cut into lines that fit the width in the current font: at blanks, or inside a
// word longer than a line.
QStringList QuebraNaLargura(const PaginaImpressao &impressora, const QString &texto,
                            double largura) {
    QStringList linhas;
    QString atual;
    for (const QString &palavra : texto.split(' ', Qt::SkipEmptyParts)) {
        const QString junto = atual.isEmpty() ? palavra : atual + " " + palavra;
        if (impressora.LarguraTexto(junto) <= largura) {
            atual = junto;
            continue;
        }
        if (!atual.isEmpty())
            linhas.append(atual);
        atual = palavra;
        while (atual.size() > 1 && impressora.LarguraTexto(atual) > largura) {
            qsizetype cabe = atual.size() - 1;
            while (cabe > 1 && impressora.LarguraTexto(atual.left(cabe)) > largura)
                --cabe;
            linhas.append(atual.left(cabe));
            atual = atual.mid(cabe);
        }
    }
    linhas.append(atual);
    return linhas;
}

int QtdLinhas(const FichaEmMontagem &montagem) {
    return std::min<int>(montagem.RegConfigFicha.Nu_Max_Linhas, int(montagem.LinhasFicha.size()));
}

// The row's description in the lines it takes before the value column, which is at least one
// value field wide.
QStringList DescricaoQuebrada(const FichaEmMontagem &montagem, const PaginaImpressao &impressora,
                              int linha, const QString &valores) {
    const double colunaValores = impressora.LarguraEscala() - 1 -
                                 impressora.LarguraTexto(Campo(valores)) - EspacoAntesValores;
    return QuebraNaLargura(impressora, Descricao(montagem, linha), colunaValores - MargemImpressao);
}

// At the first of a period's last LinhasJuntas rows: unless they all fit on the page, they go
// over together (measured with this row's values).
void JuntaUltimasLinhas(const FichaEmMontagem &montagem, FormImpressao &form, int linha,
                        const QString &valores) {
    if (QtdLinhas(montagem) - linha != LinhasJuntas)
        return;
    PaginaImpressao &impressora = Impressora(form);
    qsizetype linhasImpressas = 0;
    for (int k = linha; k < QtdLinhas(montagem); ++k)
        linhasImpressas += DescricaoQuebrada(montagem, impressora, k, valores).size();
    impressora.MantemJuntas(double(linhasImpressas));
}

// The description at the margin, wrapped before the value column, and the values right-aligned
// on its last line; the row's lines go over to a new page together.
void ImprimeLinha(const FichaEmMontagem &montagem, FormImpressao &form, int linha,
                  const QString &valores) {
    PaginaImpressao &impressora = Impressora(form);
    JuntaUltimasLinhas(montagem, form, linha, valores);
    const QStringList linhas = DescricaoQuebrada(montagem, impressora, linha, valores);
    impressora.MantemJuntas(double(linhas.size()));
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
        impressora.ImprimeEm(MargemImpressao, linhas[i]);
    impressora.ImprimeEm(MargemImpressao, linhas.last(), false);
    ImprimeADireitaFicha(form, valores);
}

void ImprimeCabecalhoIncentivo36(FormImpressao &form) {
    ImprimeADireitaFicha(form, "Percentual" + Brancos(4) + "Valor Líquido do");
    ImprimeADireitaFicha(form, "(%)           Incentivo   ");
    LinhaVazia(form);
}

// The heading of a page that continues a period: the page header and the period's title.
void ContinuaPagina(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha,
                    const QString &titulo) {
    const std::function<void()> colunas = form.CabecalhoColunas;
    Ident_Ficha(montagem, form, ficha);
    form.CabecalhoColunas = colunas;
    Impressora(form).DefineNegrito(false);
    AvancaLinhaImpressao(form);
    Discrimina(form);
    ImprimeADireitaFicha(form, titulo);
    QuartoLinha(form);
    Regua(form);
    QuartoLinha(form);
    Impressora(form).DefineTamanho(9);
}

// The heading of a month's columns: "Discriminação" and the month, with the columns' titles on
// the sheets of two columns, between rules; leaves size 9.
void ImprimeCabecalhoMes(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha,
                         const QString &nomeMes) {
    PaginaImpressao &impressora = Impressora(form);
    const QString col1 = montagem.RegConfigFicha.Ds_Cabec_Col1;
    const QString col2 = montagem.RegConfigFicha.Ds_Cabec_Col2;
    impressora.DefineNegrito(false);
    impressora.DefineTamanho(10);
    AvancaLinhaImpressao(form);
    Discrimina(form);
    if (ficha == "20" || ficha == "24" || ficha == "21" || ficha == "25") {
        ImprimeADireitaFicha(form, nomeMes + Brancos(12));
        QuartoLinha(form);
        ReguaParcial(form, ColunaReguaParcial);
        QuartoLinha(form);
        if (ficha == "20" || ficha == "24") {
            ImprimeADireitaFicha(form, Trecho(col1, 1, 10) + Brancos(8) + Trecho(col2, 1, 10) +
                                           Brancos(1));
            ImprimeADireitaFicha(form, Trecho(col1, 12, 20) + Brancos(6) + Trecho(col2, 12, 16) +
                                           Brancos(1));
        } else {
            ImprimeADireitaFicha(form, Trecho(col1, 1, 6) + Brancos(13) + Trecho(col2, 1, 6) +
                                           Brancos(3));
            ImprimeADireitaFicha(form, Trecho(col1, 8, 20) + Brancos(7) + Trecho(col2, 8, 16) +
                                           Brancos(1));
        }
    } else {
        ImprimeADireitaFicha(form, nomeMes + " ");
    }
    QuartoLinha(form);
    Regua(form);
    impressora.DefineNegrito(false);
    impressora.Y += 0.5;
    impressora.DefineTamanho(9);
}

// The pages a sheet's periods share: a sheet header opens a page for so many periods; a page
// that a period ran over onto (not by a forced break) is opened for as many again, so that it
// fills up before the next begins. A period starts on the page in progress only where its heading
// and first rows fit.
class PaginasPeriodos {
public:
    // So many periods a page as the sheet's paging says, else as the kind's (porPaginaDoTipo).
    PaginasPeriodos(FormImpressao &form, const PaginacaoFicha &paginacao, int porPaginaDoTipo)
        : impressora(Impressora(form)),
          porPagina(paginacao.porPagina == 0 ? porPaginaDoTipo : paginacao.porPagina),
          quebraForcada(paginacao.quebraDepoisDaLinha >= 0) {}

    // Whether the next period starts on the page in progress; counts it there.
    bool Continua(double alturaCabecalho) {
        const bool primeiro = pagina == 0;
        if (!primeiro && impressora.Pagina() != pagina && !quebraForcada)
            iniciados = 0;
        const bool continua =
            !primeiro && iniciados < porPagina && impressora.Cabe(alturaCabecalho + LinhasJuntas);
        iniciados = continua ? iniciados + 1 : 1;
        return continua;
    }
    // The period begins here, after its sheet header or the rule that parts it from the last.
    void Inicia() { pagina = impressora.Pagina(); }

private:
    PaginaImpressao &impressora;
    int porPagina;
    bool quebraForcada;
    int iniciados = 0; // periods started on the page in progress
    int pagina = 0;    // the page the last period started on
};

void ImprimeMensal(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha,
                   int colunas) {
    PaginaImpressao &impressora = Impressora(form);
    const QString meses = MesesDaFicha(ficha);
    const bool comForma = TabelaTemChave(montagem, PapelChave::FormaCalculo);
    const PaginacaoFicha paginacao = PaginacaoDe(ficha);
    PaginasPeriodos paginas(form, paginacao, 1);
    int coluna = PrimeiraColunaValor;
    for (int mes = 1; mes <= 12; ++mes) {
        if (meses.mid(mes - 1, 1) != "1")
            continue;
        if (form.CancelaImpressao)
            return;
        if (paginas.Continua(AlturaCabecalhoPeriodo + (comForma ? LinhasForma : 0))) {
            LinhaVazia(form);
            Regua(form);
        } else {
            Ident_Ficha(montagem, form, ficha);
            impressora.DefineTamanho(9);
        }
        paginas.Inicia();

        const QString nomeMes = aMeses.value(mes);
        ImprimeCabecalhoMes(montagem, form, ficha, nomeMes);
        form.CabecalhoColunas = [&form, ficha, nomeMes] {
            ImprimeCabecalhoMes(*form.FichaImpressa, form, ficha, nomeMes);
        };

        if (comForma) {
            impressora.ImprimeEm(
                MargemImpressao,
                ColunasDoCodigo(ficha).estimativa == Estimativa::ImpostoDeRenda
                    ? "FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DO IMPOSTO DE RENDA"
                    : "FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DA CSLL");
            const QString forma = montagem.aFormaCalculoMensal.at(size_t(mes));
            impressora.ImprimeEm(5, forma == "0"   ? "Com Base na Receita Bruta e Acréscimos"
                                    : forma == "1" ? "Com Base em Balanço ou Balancete de "
                                                     "Suspensão ou Redução"
                                                   : QString());
            LinhaVazia(form);
        }

        for (int linha = 0; linha < QtdLinhas(montagem); ++linha) {
            if (form.CancelaImpressao)
                return;
            ImprimeLinha(montagem, form, linha,
                         colunas == 1
                             ? ValorUmaColuna(montagem, ficha, linha, coluna, Apresentacao::Mensal)
                             : Campos(montagem, linha, coluna, colunas));
            if (linha == paginacao.quebraDepoisDaLinha)
                ContinuaPagina(montagem, form, ficha, nomeMes);
        }
        coluna += colunas;
    }
}

void ImprimeLinhasAnuais(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha,
                         int colunas) {
    PaginaImpressao &impressora = Impressora(form);
    const int coluna = PrimeiraColunaValor;
    if (ficha == "56A") {
        constexpr int LinhaOpcoes = 14;
        const auto simNao = [](const QString &opcao) { return opcao == "0" ? "Não" : "Sim"; };
        for (int linha = 0; linha <= montagem.RegConfigFicha.Nu_Max_Linhas - 4; ++linha) {
            ImprimeLinha(montagem, form, linha, Celula(montagem, linha, coluna));
            if (linha == LinhaOpcoes) {
                impressora.ImprimeEm(MargemImpressao,
                                     QString("16.Escrituração em Meio Magnético:  ") +
                                         simNao(montagem.Linha16Ficha56A));
                impressora.ImprimeEm(MargemImpressao,
                                     QString("17.Alteração de Capital na Forma dos arts. 22 e 23 "
                                             "da Lei nº 9.249/95:  ") +
                                         simNao(montagem.Linha17Ficha56A));
                impressora.MantemJuntas(2);
                impressora.ImprimeEm(MargemImpressao, "18.Opção pela Escrituração, no Ativo, da "
                                                      "Base de Cálculo Negativa da");
                impressora.ImprimeEm(6, QString("CSLL (MP 1.807/1999, Art. 8º):  ") +
                                            simNao(montagem.Linha18Ficha56A));
            }
        }
        return;
    }
    for (int linha = 0; linha < QtdLinhas(montagem); ++linha) {
        if (form.CancelaImpressao)
            return;
        impressora.DefineTamanho(9);
        if (colunas == 1) {
            ImprimeLinha(montagem, form, linha,
                         ValorUmaColuna(montagem, ficha, linha, coluna, Apresentacao::Anual));
        } else if (colunas == 2 && ficha == "36") {
            if (linha <= 2) {
                ImprimeLinha(montagem, form, linha, Celula(montagem, linha, coluna + 1));
                if (linha == 2) {
                    LinhaVazia(form);
                    ImprimeCabecalhoIncentivo36(form);
                }
            } else if (linha >= 5 && linha <= 9) {
                ImprimeLinha(montagem, form, linha, Campos(montagem, linha, coluna, 2, Brancos(4)));
            }
        } else if (colunas == 2 && ficha == "56B" && linha > 5) {
            ImprimeLinha(montagem, form, linha,
                         Campo(CelulaPelaMascara(montagem, linha, coluna + 1, 2)));
        } else {
            ImprimeLinha(montagem, form, linha, Campos(montagem, linha, coluna, colunas));
        }
    }
}

void ImprimeAnual(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha,
                  int colunas) {
    PaginaImpressao &impressora = Impressora(form);
    if (ficha == "31" && !ImpressaoFichaCorrente) {
        // In folder mode sheet 31 follows sheet 30 of the establishment on its page.
        LinhaVazia(form);
        LinhaVazia(form);
        Regua(form);
        QuartoLinha(form);
        impressora.DefineTamanho(11);
        impressora.DefineNegrito(true);
        impressora.ImprimeEm(MargemImpressao, montagem.RegConfigFicha.No_Descricao_Impressao);
        QuartoLinha(form);
        Regua(form);
        impressora.DefineNegrito(false);
    } else if (ficha != "44") {
        Ident_Ficha(montagem, form, ficha);
        impressora.DefineTamanho(9);
        impressora.DefineNegrito(false);
    }
    if (form.CancelaImpressao)
        return;
    ImprimeCabecalhoColunas(montagem, form, ficha, colunas, {});
    form.CabecalhoColunas = [&form, ficha, colunas] {
        int colunasCabecalho = colunas;
        ImprimeCabecalhoColunas(*form.FichaImpressa, form, ficha, colunasCabecalho, {});
    };
    if (ficha == "38A") {
        impressora.ImprimeEm(MargemImpressao,
                             QString("PJ ENQUADRADA NOS ARTIGOS 35 OU 36 DA IN OVN N° 243/2002: ") +
                                 (montagem.PJEnquadrada38A == "1" ? "Sim" : "Não"));
        LinhaVazia(form);
    }
    if (ficha == "56B") {
        if (RegDeclaracao.In_Forma_Tributacao != "3") {
            AvancaLinhaImpressao(form);
            impressora.Imprime(
                montagem.Escrituracao56B == "1" ? "   Escrituração: (x)Livro-Caixa  ( )Contábil"
                : montagem.Escrituracao56B == "2" ? "   Escrituração: ( )Livro-Caixa  (x)Contábil"
                                                  : "   Escrituração: ( )Livro-Caixa  ( )Contábil");
        }
        QuartoLinha(form);
    }
    ImprimeLinhasAnuais(montagem, form, ficha, colunas);
}

void ImprimeLinhasTrimestre(const FichaEmMontagem &montagem, FormImpressao &form,
                            const QString &ficha, int colunas, int coluna, const QString &titulo,
                            int quebraDepoisDaLinha) {
    PaginaImpressao &impressora = Impressora(form);
    for (int linha = 0; linha < QtdLinhas(montagem); ++linha) {
        if (form.CancelaImpressao)
            return;
        impressora.DefineTamanho(9);
        if (colunas == 1) {
            ImprimeLinha(montagem, form, linha,
                         ValorUmaColuna(montagem, ficha, linha, coluna, Apresentacao::Trimestral));
        } else if (colunas == 2 && ficha == "36") {
            if (linha == 4) {
                ImprimeCabecalhoIncentivo36(form);
            } else if (linha == 10) {
                impressora.Y += 0.5;
            } else if (linha <= 2 || linha == 11 || linha == 12) {
                ImprimeLinha(montagem, form, linha, Campo(Celula(montagem, linha, coluna + 1)));
            } else {
                ImprimeLinha(montagem, form, linha, Campos(montagem, linha, coluna, 2, Brancos(4)));
            }
        } else {
            ImprimeLinha(montagem, form, linha, Campos(montagem, linha, coluna, colunas));
        }
        if (linha == quebraDepoisDaLinha)
            ContinuaPagina(montagem, form, ficha, titulo + " Valor ");
    }
}

void ImprimeTrimestral(const FichaEmMontagem &montagem, FormImpressao &form, const QString &ficha,
                       int colunas) {
    PaginaImpressao &impressora = Impressora(form);
    const QString trimestres = TrimestresDaFicha(ficha);
    const PaginacaoFicha paginacao = PaginacaoDe(ficha);
    PaginasPeriodos paginas(form, paginacao, 2);
    int coluna = PrimeiraColunaValor;
    for (int trimestre = 1; trimestre <= 4; ++trimestre) {
        if (trimestres.mid(trimestre - 1, 1) != "1")
            continue;
        if (form.CancelaImpressao)
            return;
        if (paginas.Continua(AlturaCabecalhoPeriodo)) {
            if (ficha == "14A")
                QuartoLinha(form);
            else
                LinhaVazia(form);
            Regua(form);
            QuartoLinha(form);
        } else {
            Ident_Ficha(montagem, form, ficha);
            impressora.DefineTamanho(9);
        }
        paginas.Inicia();
        const QString titulo = TituloColunaPeriodo(trimestre);
        impressora.DefineNegrito(false);
        int colunasPeriodo = colunas;
        ImprimeCabecalhoColunas(montagem, form, ficha, colunasPeriodo, titulo);
        form.CabecalhoColunas = [&form, ficha, colunasPeriodo, titulo] {
            int colunasCabecalho = colunasPeriodo;
            ImprimeCabecalhoColunas(*form.FichaImpressa, form, ficha, colunasCabecalho, titulo);
        };
        ImprimeLinhasTrimestre(montagem, form, ficha, colunasPeriodo, coluna, titulo,
                               paginacao.quebraDepoisDaLinha);
        coluna += colunasPeriodo;
    }
}
} // namespace

void ImprimeFichaGenerica(FormImpressao &form, const QString &ficha, int colunas) {
    if (form.CancelaImpressao)
        return;
    try {
        Impressora(form).DefineTamanho(9);
        form.FichaImpressa = std::make_shared<FichaEmMontagem>();
        Monta_Ficha_Oculta(*form.FichaImpressa, ficha, 2);
        const FichaEmMontagem &montagem = *form.FichaImpressa;
        const Periodicidade tipo(montagem.RegConfigFicha.In_Mensal_Trimestral_Anual);
        if (tipo.ColunasPorMes())
            ImprimeMensal(montagem, form, ficha, colunas);
        else if (tipo.UmaColunaAnual(RegDeclaracao.In_Forma_Apuracao == "1"))
            ImprimeAnual(montagem, form, ficha, colunas);
        else
            ImprimeTrimestral(montagem, form, ficha, colunas);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeCabecalhoColunas(const FichaEmMontagem &montagem, FormImpressao &form,
                             const QString &ficha, int &colunas, const QString &tituloPeriodo) {
    if (form.CancelaImpressao)
        return;
    try {
        PaginaImpressao &impressora = Impressora(form);
        impressora.DefineTamanho(10);
        impressora.DefineNegrito(false);
        const bool anual = RegDeclaracao.In_Forma_Apuracao != "2";
        const QString col1 = montagem.RegConfigFicha.Ds_Cabec_Col1;
        const QString col2 = montagem.RegConfigFicha.Ds_Cabec_Col2;
        const QString col3 = montagem.RegConfigFicha.Ds_Cabec_Col3;
        const auto direita = [&form](const QString &texto) { ImprimeADireitaFicha(form, texto); };
        // The usual end of a heading: a quarter line, the sheet rule, a quarter line.
        const auto fim = [&form] {
            QuartoLinha(form);
            Regua(form);
            QuartoLinha(form);
        };
        if (ficha == "06AR" || ficha == "09AR") {
            colunas = 2;
            AvancaLinhaImpressao(form);
            Discrimina(form);
            if (anual) {
                direita(Trecho(col1, 1, 11) + Brancos(3) + Trecho(col2, 1, 13));
            } else {
                direita(tituloPeriodo + Brancos(12));
                QuartoLinha(form);
                ReguaParcial(form, ColunaReguaParcial);
                QuartoLinha(form);
                direita(Trecho(col1, 1, 10) + Brancos(4) + Trecho(col2, 1, 13));
            }
            direita(Trecho(col1, 11, 9) + Brancos(7) + Trecho(col2, 15, 8) + Brancos(3));
            QuartoLinha(form);
            Regua(form);
            LinhaVazia(form);
            return;
        }
        if (colunas == 1) {
            if (anual) {
                AvancaLinhaImpressao(form);
                Discrimina(form);
                const bool comTitulo = QStringList{"14A", "14B", "15", "18A"}.contains(ficha);
                direita(comTitulo ? tituloPeriodo + " Valor " : QString("Valor "));
            } else if (ficha == "17") {
                Discrimina(form);
                direita(tituloPeriodo + Brancos(2));
            } else if (ficha == "58") {
                AvancaLinhaImpressao(form);
                Discrimina(form);
                direita(AnoDaSituacao(RegDeclaracao.In_Situacao_Declaracao) + Brancos(4));
            } else {
                AvancaLinhaImpressao(form);
                Discrimina(form);
                direita(tituloPeriodo + " Valor ");
            }
            fim();
            return;
        }
        if (colunas == 3) {
            AvancaLinhaImpressao(form);
            impressora.ImprimeEm(
                MargemImpressao,
                "CNPJ do Estabelecimento: " +
                    FormataMascara(RegDeclaracao.Nu_CNPJ.texto().left(8) +
                                       RegEstabelecimento.Nu_CNPJ_Estabelecimento.semBrancos(),
                                   Mascara::CNPJ));
            QuartoLinha(form);
            Regua(form);
            AvancaLinhaImpressao(form);
            Discrimina(form);
            direita(ficha == "30" ? col1 + Brancos(5) + col2 + Brancos(4) + col3
                                  : col1 + Brancos(6) + col2 + Brancos(5) + col3);
            QuartoLinha(form);
            Regua(form);
            LinhaVazia(form);
            return;
        }
        // Two value columns.
        if (ColunasDoCodigo(ficha).balancosDosAnos) {
            Discrimina(form);
            direita("Último Balanço do Ano      ");
            QuartoLinha(form);
            ReguaParcial(form, ColunaReguaParcial);
            QuartoLinha(form);
            direita("Imediatamente                 ");
            direita("  Anterior       da Declaração");
            fim();
        } else if (ficha == "36") {
            Discrimina(form);
            direita(tituloPeriodo + Brancos(4));
            QuartoLinha(form);
            Regua(form);
            impressora.Y += 0.5;
        } else if (anual && ficha == "17R") {
            Discrimina(form);
            direita(Trecho(col1, 1, 10) + Brancos(5) + Trecho(col2, 1, 12) + Brancos(1));
            direita(Trecho(col1, 11, 9) + Brancos(8) + Trecho(col2, 15, 9) + Brancos(3));
            fim();
        } else if (anual) {
            Discrimina(form);
            direita(Trecho(col1, 1, 6) + Brancos(4) + Trecho(col2, 1, 12) + Brancos(2));
            direita(Trecho(col1, 6, 10) + Brancos(6) + Trecho(col2, 14, 11) + Brancos(3));
            fim();
        } else if (ficha == "56B") {
            AvancaLinhaImpressao(form);
            direita("               Ano             ");
            QuartoLinha(form);
            ReguaParcial(form, ColunaReguaParcial56B);
            AvancaLinhaImpressao(form);
            Discrimina(form);
            direita("Imediatamente                ");
            direita("Anterior      da Declaração");
            QuartoLinha(form);
            Regua(form);
        } else if (ficha == "17R") {
            Discrimina(form);
            direita(tituloPeriodo + Brancos(8));
            QuartoLinha(form);
            ReguaParcial(form, ColunaReguaParcial);
            QuartoLinha(form);
            direita(Trecho(col1, 1, 10) + Brancos(6) + Trecho(col2, 1, 12) + Brancos(1));
            direita(Trecho(col1, 11, 9) + Brancos(12) + Trecho(col2, 18, 8) + Brancos(3));
            QuartoLinha(form);
            Regua(form);
            impressora.Y += 0.2;
        } else {
            Discrimina(form);
            QuartoLinha(form);
            direita(tituloPeriodo + Brancos(12));
            QuartoLinha(form);
            ReguaParcial(form, ColunaReguaParcial);
            QuartoLinha(form);
            direita(Trecho(col1, 1, 10) + Brancos(5) + Trecho(col2, 1, 12));
            direita(Trecho(col1, 11, 18) + Brancos(6) + Trecho(col2, 14, 26) + Brancos(1));
            QuartoLinha(form);
            Regua(form);
            impressora.Y += 0.2;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
