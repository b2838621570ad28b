/*
 * Builds the working lines of a sheet from DIC_LINHAS and lays them out in the grid. The rows are
 * read once per sheet and presentation into a kept dictionary, together with the capture lists and
 * item rows they produce. Each load copies those lines into the sheet being built, applies the
 * changes that the current declaration asks for, and rebuilds the lists when a line may have
 * changed. The kept dictionary itself is never adjusted, because it serves later loads under other
 * declaration settings. The grid is sized last, from the lines actually kept.
 */
#include "sheets/engine/dicionarioLinhas.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/mascarasLinhas.h"
#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/periodosFicha.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <optional>
#include <vector>

namespace zovi {

namespace {

const QString FichaInformacoesReal = "56A";
constexpr int LinhasGradeFicha56A = 15;
const QString FichaPaes = "58";
const QString MascaraDataLimpa = "@@@@";

const QString SqlLinhas =
    "SELECT Nu_Linha_Corrida, Nu_item, No_Descricao, Co_Simbolo, "
    "In_Captacao_Col1, In_Valor_Col1, Co_Mascara_VCol1, Co_Mascara_ICol1, "
    "In_Captacao_Col2, In_Valor_Col2, Co_Mascara_VCol2, Co_Mascara_ICol2, "
    "In_Captacao_Col3, In_Valor_Col3, Co_Mascara_VCol3, Co_Mascara_ICol3, "
    "Ds_Total_Col1, Ds_Total_Col2, Ds_Total_Col3, Ds_Transp_Col1, Ds_Transp_Col2, Ds_Transp_Col3 "
    "FROM DIC_LINHAS WHERE Nu_Ficha = ? AND (In_Tipo_Apresentacao = 0 OR "
    "In_Tipo_Apresentacao = ?) ORDER BY Nu_Linha_Corrida";
// Positions in the SELECT of SqlLinhas, which must change together with it. Value column n takes
// four fields from 4 + (n - 1) * 4, then its formula at 16 + n - 1 and its source at 19 + n - 1:
// for n = 2, fields 8 to 11, 17 and 20.
enum CampoConsulta {
    Corrida,
    Item,
    Descricao,
    Simbolo,
    PrimeiraColuna = 4,
    Formulas = 16,
    Transportes = 19
};
constexpr int CamposPorColuna = 4;

QString SimboloDoCodigo(int codigo) {
    // A code equal to the table's size is already outside it; a negative one is refused before it
    // can index the list.
    if (codigo < 0 || codigo >= aSimbolos.size())
        throw ErroZovi(Erro::IndiceForaDoIntervalo, QString("Símbolo inexistente: %1").arg(codigo));
    return aSimbolos[codigo];
}

// The display masks' analyses by code, each looked up once for the lines of a sheet (most
// lines share a few masks).
class ExibicoesPorCodigo {
public:
    const MascaraAnalisada &De(int codigo) {
        // The mask is looked up first because a code without an entry throws there, before the
        // unchecked index into analises below.
        const QString &mascara = MascaraDoCodigo(codigo);
        std::optional<MascaraAnalisada> &a = analises[std::size_t(codigo)];
        if (!a)
            a = AnaliseDaMascara(mascara);
        return *a;
    }

private:
    // One empty slot per mask code, so a code that MascaraDoCodigo accepts also has its slot here.
    std::vector<std::optional<MascaraAnalisada>> analises =
        std::vector<std::optional<MascaraAnalisada>>(std::size_t(aMascaras.size()));
};

// Fills l, as built, with the row.
void LeLinha(const LinhaConsulta &q, ExibicoesPorCodigo &exibicoes, LinhaFicha &l) {
    l.linhaCorrida = int(q.Inteiro(Corrida));
    l.item = int(q.Inteiro(Item));
    l.descricao = q.Texto(Descricao);
    l.simbolo = SimboloDoCodigo(int(q.Inteiro(Simbolo)));
    for (int n = 1; n <= MaxColunasValor; ++n) {
        ColunaLinha &c = l.Coluna(n);
        const int base = PrimeiraColuna + (n - 1) * CamposPorColuna;
        c.captacao = int(q.Inteiro(base));
        c.tipoValor = q.Texto(base + 1);
        DefineExibicao(c, exibicoes.De(int(q.Inteiro(base + 2))));
        c.mascaraEntrada = MascaraDoCodigo(int(q.Inteiro(base + 3)));
        c.formula = q.Texto(Formulas + n - 1);
        c.transporte = q.Texto(Transportes + n - 1);
    }
}

// Puts line i in the lists of its value columns and in the row of its item.
void AnotaLinha(std::array<ListasColuna, MaxColunasValor> &listas, QList<int> &itemLinha, int i,
                const LinhaFicha &l) {
    for (int n = 1; n <= MaxColunasValor; ++n)
        IncluiNasListas(listas[std::size_t(n - 1)], i, l.Coluna(n).captacao);
    // Item 0 marks a line without value and gets no row. The list grows as needed, with -1 in the
    // gaps: item 5 arriving at a list of size 3 makes it size 6 and leaves 3 and 4 at -1. If an
    // item number repeats, the later row replaces the earlier one.
    if (l.item > 0) {
        if (itemLinha.size() <= l.item)
            itemLinha.resize(l.item + 1, -1);
        itemLinha[l.item] = i;
    }
}

// The lines of a sheet and presentation as DIC_LINHAS holds them, with the lists of each value
// column and the row of each item that they make as they are.
struct DicionarioDaFicha {
    QList<LinhaFicha> linhas;
    std::array<ListasColuna, MaxColunasValor> listas;
    QList<int> itemLinha;
};

// By sheet and presentation. Each sheet's lines are read once, until DIC_LINHAS or the
// connection changes. A sheet at a time: a walk over a declaration builds fewer than half of the
// dictionary's sheets, and each line read costs more than the query.
Guardados<QPair<QString, int>, DicionarioDaFicha> LinhasLidas{{"DIC_LINHAS"}};

// linhasPrevistas: room made for as many lines (the sheet's configured count).
const DicionarioDaFicha &LinhasLidasDoDicionario(const QString &ficha, int tipoApresentacao,
                                                 int linhasPrevistas) {
    auto &lidas = LinhasLidas.Itens();
    const QPair<QString, int> chave{ficha, tipoApresentacao};
    auto it = lidas.constFind(chave);
    if (it == lidas.constEnd()) {
        // Filled as a local and inserted only when complete, so a query error or an unknown code
        // leaves no half-read sheet among the kept ones. The expected line count only reserves
        // room and is not part of the key.
        DicionarioDaFicha d;
        d.linhas.reserve(linhasPrevistas);
        ExibicoesPorCodigo exibicoes;
        PercorreConsulta(SqlLinhas, {ficha, tipoApresentacao}, [&](const LinhaConsulta &q) {
            LeLinha(q, exibicoes, d.linhas.emplace_back());
        });
        for (int i = 0; i < d.linhas.size(); ++i)
            AnotaLinha(d.listas, d.itemLinha, i, std::as_const(d.linhas)[i]);
        it = lidas.insert(chave, std::move(d));
    }
    return *it;
}

bool Entre(int item, std::initializer_list<int> itens) {
    return std::find(itens.begin(), itens.end(), item) != itens.end();
}

// Formula and source survive this change, so the adjustments that need them gone clear them
// themselves. The symbol is blanked only on request.
void NaoAplicavel(LinhaFicha &l, int n, bool semSimbolo = false) {
    TornaNaoAplicavel(l.Coluna(n));
    if (semSimbolo)
        l.simbolo = " ";
}

void Digitavel(LinhaFicha &l) {
    l.simbolo = " ";
    l.Coluna(1).captacao = CaptacaoDigitavel;
    l.Coluna(1).transporte.clear();
}

// The changes that the declaration's characteristics make to some lines of some sheets: found
// once for the sheet, none for most sheets.
using AjusteLinha = void (*)(LinhaFicha &l);

// Chooses a function by sheet code, while the declaration's fields are read later, when the
// function runs on each line. A null result tells MontaLinhas that the sheet has no adjustment of
// its own, which lets it reuse the kept lists.
AjusteLinha AjusteDaFicha(const QString &ficha) {
    if (ficha.startsWith(u"07"))
        return [](LinhaFicha &l) {
            if (Entre(l.item, {22, 33})) {
                ColunaLinha &c = l.Coluna(1);
                // The year is fixed text in the mask, so only day and month are typed: the clean
                // mask has four places, which gives size 4 and no decimals.
                c.mascaraExibicao = c.mascaraEntrada = MascaraDataFicha07();
                c.mascaraLimpa = MascaraDataLimpa;
                c.tamanho = MascaraDataLimpa.size();
                c.decimais = 0;
            }
        };
    if (ficha == u"12A")
        return [](LinhaFicha &l) {
            const TypeDeclaracao &d = RegDeclaracao;
            const bool refisComEstimativa =
                d.In_Refis == "1" && d.In_Trimestres_Apuracao_IR_CSLL.texto().contains('1');
            // Items 17 and 18 stay applicable in two cases: In_Forma_Apuracao is "1", or In_Refis
            // is "1" and at least one quarter flag is '1'.
            if (d.In_Forma_Apuracao != "1" && !refisComEstimativa && Entre(l.item, {17, 18}))
                NaoAplicavel(l, 1);
        };
    if (ficha == u"12B")
        return [](LinhaFicha &l) {
            if (RegDeclaracao.In_Forma_Apuracao == "2" && Entre(l.item, {12, 13}))
                NaoAplicavel(l, 1);
        };
    if (ficha == u"14A")
        return [](LinhaFicha &l) {
            const TypeDeclaracao &d = RegDeclaracao;
            // With In_Refis "0" both items go; with another value only item 13 can go, and only
            // when In_Lucro_Exterior is "0".
            if ((d.In_Refis == "0" && Entre(l.item, {13, 14})) ||
                (d.In_Refis != "0" && d.In_Lucro_Exterior == "0" && l.item == 13))
                NaoAplicavel(l, 1);
        };
    if (ficha == u"14B")
        return [](LinhaFicha &l) {
            if (RegDeclaracao.In_Lucro_Exterior == "0" && l.item == 13)
                NaoAplicavel(l, 1);
        };
    if (ficha == u"17")
        return [](LinhaFicha &l) {
            if (RegDeclaracao.In_Qualificacao_PJ == "2" && l.item == 13)
                NaoAplicavel(l, 1);
        };
    if (ficha == u"18A")
        return [](LinhaFicha &l) {
            const TypeDeclaracao &d = RegDeclaracao;
            if ((d.In_Refis == "0" && Entre(l.item, {7, 8})) ||
                (d.In_Refis != "0" && d.In_Lucro_Exterior == "0" && l.item == 7)) {
                NaoAplicavel(l, 1, true);
                l.Coluna(1).transporte.clear();
            }
        };
    if (ficha == u"18B")
        return [](LinhaFicha &l) {
            const TypeDeclaracao &d = RegDeclaracao;
            const QString entidade = d.In_Tipo_Entidade_Imunes_Isentas;
            // Item 3 survives only for entity types "06" and "11"; items 4 and 5 depend on the
            // form of assessment alone.
            if ((entidade != "06" && entidade != "11" && l.item == 3) ||
                (d.In_Forma_Apuracao == "2" && Entre(l.item, {4, 5})))
                NaoAplicavel(l, 1, true);
        };
    if (ficha == u"21")
        return [](LinhaFicha &l) {
            const int item = l.item;
            // These changes hold for every declaration, as no field of it is read. Some items lose
            // value column 1 and others value column 2; items 31, 33 and 35 also lose their
            // formula but keep their symbol.
            if (Entre(item, {14, 20, 23, 30, 32})) {
                NaoAplicavel(l, 1, true);
            } else if (Entre(item, {31, 33})) {
                NaoAplicavel(l, 1);
                l.Coluna(1).formula.clear();
            } else if (Entre(item, {10, 28, 34})) {
                NaoAplicavel(l, 2, true);
            } else if (item == 35) {
                NaoAplicavel(l, 2);
                l.Coluna(2).formula.clear();
            }
        };
    if (ficha == u"26A")
        return [](LinhaFicha &l) {
            const TypeDeclaracao &d = RegDeclaracao;
            if (ImuneOuIsenta(d.In_Forma_Tributacao) && l.item == 11)
                Digitavel(l);
        };
    if (ficha == u"47")
        return [](LinhaFicha &l) {
            const TypeDeclaracao &d = RegDeclaracao;
            // Items 5 and 8 keep their dictionary capture only when both fields are "1"; a single
            // different value makes them typed.
            if ((d.In_Forma_Tributacao != "1" || d.In_Forma_Apuracao != "1") &&
                Entre(l.item, {5, 8}))
                Digitavel(l);
        };
    if (ficha == u"56B")
        return [](LinhaFicha &l) {
            const int item = l.item;
            // Items 8 and 9, between the two ranges, keep value column 2. Clearing formula and
            // source leaves nothing there to compute or transport.
            if (RegDeclaracao.In_Refis == "1" &&
                ((item >= 3 && item <= 7) || (item >= 10 && item <= 13))) {
                NaoAplicavel(l, 2);
                l.Coluna(2).formula.clear();
                l.Coluna(2).transporte.clear();
            }
        };
    return nullptr;
}

// The working lines from the dictionary's, each changed as the sheet and the declaration ask,
// with the lists of each value column and the row of each item. Sheet 56A keeps its grid lines.
// Lines that nothing changes make the lists and rows that they made when read.
void MontaLinhas(FichaEmMontagem &montagem, const DicionarioDaFicha &lidas, const QString &ficha,
                 AjusteLinha ajusta) {
    QList<LinhaFicha> &linhas = montagem.LinhasFicha;
    const bool ficha56A = ficha == FichaInformacoesReal;
    // Shortcut for when no line can change: the sheet has no adjustment, all its lines are kept,
    // and the situation is "0", in which Ajusta_Situacao_Especial does nothing. Only then do the
    // lists made at reading time still match the lines.
    if (!ajusta && !ficha56A && RegDeclaracao.In_Situacao_Declaracao == "0") {
        linhas.reserve(lidas.linhas.size());
        for (const LinhaFicha &lida : lidas.linhas)
            linhas.append(lida);
        montagem.aListasLinhas = lidas.listas;
        montagem.aItemLinha = lidas.itemLinha;
        return;
    }
    for (const LinhaFicha &lida : lidas.linhas) {
        // Tested before appending, so exactly the first 15 lines enter, and the lists and item
        // rows cover only those.
        if (ficha56A && linhas.size() == LinhasGradeFicha56A)
            break;
        const int i = int(linhas.size());
        linhas.append(lida);
        // The order matters. The line must already be in LinhasFicha, since
        // Ajusta_Situacao_Especial finds it by row; the sheet's own change comes before the
        // special situation's; and the lists come last because they depend on the final capture
        // type. A cell already made not applicable stays so, while a remaining formula becomes
        // typed.
        if (ajusta)
            ajusta(linhas[i]);
        Ajusta_Situacao_Especial(montagem, i);
        AnotaLinha(montagem.aListasLinhas, montagem.aItemLinha, i, std::as_const(linhas)[i]);
    }
}

} // namespace

const QList<LinhaFicha> &LinhasDoDicionario(const QString &ficha, int tipoApresentacao) {
    return LinhasLidasDoDicionario(ficha, tipoApresentacao, 0).linhas;
}

QString MascaraDataFicha07() {
    const QString ano = RegDeclaracao.In_Situacao_Declaracao == "0" ? AnoCalendario : AnoExercicio;
    QString mascara = "@@/@@/";
    // Each digit gets a backslash so that the mask takes it as literal text: the year 2001 gives
    // @@/@@/\2\0\0\1.
    for (const QChar digito : ano)
        mascara += QLatin1Char('\\') + digito;
    return mascara;
}

void Ajusta_Situacao_Especial(FichaEmMontagem &montagem, int linha) {
    if (RegDeclaracao.In_Situacao_Declaracao == "0")
        return;
    LinhaFicha &l = montagem.LinhasFicha[linha];
    for (ColunaLinha &c : l.colunas) {
        // Total cells and those of type 7 keep their capture. The symbol belongs to the whole
        // line, so one converted value column is enough to blank it.
        if (c.captacao == CaptacaoFormula || c.captacao == CaptacaoTransporte) {
            l.simbolo = " ";
            c.captacao = CaptacaoDigitavel;
            c.formula.clear();
            c.transporte.clear();
        }
    }
    if (linha < montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1)
        montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1 = linha;
}

void Carrega_Dic_Linhas(FichaEmMontagem &montagem, int tipoApresentacao, const QString &ficha) {
    // Emptied: the build refills them, or gives them the dictionary's kept ones.
    for (ListasColuna &listas : montagem.aListasLinhas)
        for (ListaLinhas *lista : {&listas.Digitaveis, &listas.Protegidas, &listas.Calculadas,
                                   &listas.Totais, &listas.Transportadas, &listas.Formulas})
            lista->Esvazia();
    QList<LinhaFicha> &linhas = montagem.LinhasFicha;
    MatrizGrade &grid = montagem.ArrayGrid;
    linhas.clear();
    montagem.aEstadoColunas.clear();
    montagem.aItemLinha.clear();
    // Redimensiona keeps cells that still fit, so without this the previous sheet's values would
    // show up in the new one.
    grid.Limpa();
    // Nu_Max_Colunas is the index of the last column, and column 0 counts too, hence the extra
    // one.
    const int colunas = montagem.RegConfigFicha.Nu_Max_Colunas + 1;
    MontaLinhas(
        montagem,
        LinhasLidasDoDicionario(ficha, tipoApresentacao, montagem.RegConfigFicha.Nu_Max_Linhas),
        ficha, AjusteDaFicha(ficha));
    grid.Redimensiona(int(linhas.size()), colunas);
    for (int i = 0; i < linhas.size(); ++i) {
        grid(i, 0) = linhas[i].descricao;
        grid(i, 1) = linhas[i].simbolo;
    }
    if (ficha == FichaPaes) {
        const QString meses = MesesDaFicha(ficha);
        for (int m = 1; m <= 12; ++m)
            if (meses.mid(m - 1, 1) == "0")
                Desabilita_Linha_Grid(montagem, m, PrimeiraColunaValor, "1");
    }
}

} // namespace zovi
