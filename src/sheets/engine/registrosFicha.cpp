/*
 * Loads the stored rows of one sheet into the value cells of a FichaEmMontagem and records whether
 * the load succeeded. Carrega_Registros_Ficha withdraws the loaded mark, then CarregaRegistros
 * reads the whole query into memory and gives each row one grid column. For each row the header
 * options are set first, then the line rules run, and the cells are filled last, because the
 * protected and total lists decide what a cell may show. FichaCarregada is set as the final step,
 * and RegistrosLidos relies on it to tell a complete load from a failed one.
 */
#include "sheets/engine/registrosFicha.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasGravacao.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/engine/tabelaFicha.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"
#include "store/perfilFicha.h"
#include "store/textoErro.h"
#include "store/transportes.h"

#include <algorithm>
#include <utility>

namespace zovi {

namespace {

// Sheet 47 keeps the texts of its book lines, after its 18th row, as typed.
const QString FichaLucrosAcumulados = "47";
// Compared with the zero-based line index, so index 18 still takes its display mask and index 19
// is the first kept as stored.
constexpr int UltimaLinhaNumerica47 = 18;

// Tells the masks whose zeroed cell is a space instead of "0". Just the first six characters
// count, so "@@@.@@@.@@@-@@" matches through "@@@.@@", while a plain "@@@@" does not.
bool EspecialAoZerar(const QString &mascara) {
    if (!mascara.startsWith('@'))
        return false;
    const QStringView inicio = QStringView(mascara).left(6);
    return inicio == u"@@/@@/" || inicio == u"@@@.@@" || inicio == u"@@.@@@" ||
           mascara == u"@@/@@/@@@@";
}

// The line's state in the value column that a grid column shows.
const ColunaLinha &ColunaDaGrade(const FichaEmMontagem &montagem, const LinhaFicha &linha,
                                 int colunaGrade) {
    return linha.Coluna(ColunaValorDaGrade(montagem, colunaGrade));
}

// Null counts as zero, and so does blank text or text that reads as a zero amount. Text that is
// not a number is not zero and will be shown.
bool ValorZero(const QVariant &valor, const ColunaEsquema &campo) {
    if (valor.isNull())
        return true;
    if (!campo.DeTexto())
        return Moeda::DeVariant(valor).EhZero();
    const QString texto = valor.toString().trimmed();
    const auto numero = Moeda::DeTexto(texto);
    return texto.isEmpty() || (numero && numero->EhZero());
}

// A stored value as the grid keeps it: amounts as pt-BR numbers, texts as they are.
QString TextoArmazenado(const QVariant &valor, const ColunaEsquema &campo) {
    if (campo.DeTexto() || valor.isNull())
        return valor.toString();
    return Moeda::DeVariant(valor).TextoRegional();
}

// Header options and line rules of the period that a loaded row holds. The options are read
// from the fields the save writes them to: the key fields by their role (ChavesDaColuna), the
// value fields that the save rules name.
void EstadoDoRegistro(FichaEmMontagem &montagem, const QString &ficha, const RegrasGravacao &regras,
                      ValoresLinha linha, const TabelaFicha &tabela, int colunaGrade) {
    // A column the table lacks (a negative index) reads as null, which becomes empty text or the
    // number 0 below instead of an access out of range.
    const auto campo = [&](int c) {
        return c >= 0 && std::size_t(c) < linha.size() ? VarianteDe(linha[std::size_t(c)])
                                                       : QVariant();
    };
    for (qsizetype i = 0; i < tabela.papeis.size(); ++i) {
        const auto valor = [&] { return campo(tabela.chaves[i]).toString(); };
        switch (tabela.papeis[i]) {
        case PapelChave::FormaCalculo: {
            const int mes = campo(tabela.colunaMes).toInt();
            // A null or missing month arrives here as 0. It must be refused before it indexes
            // aFormaCalculoMensal, and the error ends the whole load.
            if (mes < 1 || mes > 12)
                throw ErroZovi(Erro::IndiceForaDoIntervalo,
                               QString("Mês inválido na ficha %1: %2").arg(ficha).arg(mes));
            montagem.aFormaCalculoMensal[mes] = valor();
            break;
        }
        case PapelChave::PJEnquadrada:
            // Sheet 38B keeps its rows in 38A's table but has no option: its save writes none.
            if (ficha == u"38A")
                montagem.PJEnquadrada38A = valor();
            break;
        case PapelChave::Escrituracao:
            montagem.Escrituracao56B = valor();
            break;
        default:
            break;
        }
    }
    for (const CampoDeOpcao &opcao : regras.opcoes)
        montagem.*opcao.opcao = campo(tabela.Coluna(opcao.campo)).toString();
    if (regras.periodo == PeriodoRegras::Nenhum)
        return;
    // The rules run after the options above are in place, since they are run for this row's period
    // and must not see the options of the previous row.
    const int periodo =
        campo(regras.periodo == PeriodoRegras::Mes ? tabela.colunaMes : tabela.colunaTrimestre)
            .toInt();
    montagem.UltimaColunaRegras = RegrasPendentes;
    ExecutaRegrasLinhas(montagem, ficha, periodo, colunaGrade, true);
}

// Rows are read completely before any is placed, so the rules that run for each row do so with the
// query finished. A fault midway leaves earlier columns filled, but the sheet is not marked as
// loaded.
void CarregaRegistros(FichaEmMontagem &montagem, const QString &ficha) {
    MatrizGrade &grid = montagem.ArrayGrid;
    const QList<LinhaFicha> &linhas = montagem.LinhasFicha;
    const RegrasGravacao regras = RegrasGravacaoDe(ficha);
    int coluna = PrimeiraColunaComRegistro(montagem, regras);
    const SelecaoFicha selecao = Monta_Where_Ficha(montagem, ficha);
    LinhasDaFicha lidas{
        ficha, selecao.valores, TabelaFichaDe(montagem.RegConfigFicha.No_Tabela), {}, {}};
    const TabelaFicha &tabela = *lidas.tabela;
    const bool ficha47 = ficha == FichaLucrosAcumulados && montagem.QtdColunasValor == 1;
    // A row to a grid column at most: more are refused below.
    lidas.valores.reserve(std::size_t(std::max(grid.UltimaColuna() - coluna + 1, 0)) *
                          std::size_t(tabela.colunas.size()));
    PercorreConsulta(tabela.consulta, selecao.valores, [&](const LinhaConsulta &q) {
        // Field 0 of the query is the rowid and the values start at 1, so a value's position in
        // the row equals its index in tabela.colunas.
        lidas.rowids.append(q.Inteiro(0));
        q.AcrescentaTipados(1, lidas.valores);
    });
    // Months without a row must read "0" and not keep an option from an earlier load; the rows
    // then overwrite their own months. Without rows the options stay untouched.
    if (!lidas.rowids.isEmpty() && tabela.papeis.contains(PapelChave::FormaCalculo))
        montagem.aFormaCalculoMensal.fill("0");
    // Each line's value field, found at the first row.
    std::vector<int> colunasLinhas;
    if (!lidas.rowids.isEmpty()) {
        // Lines without an item keep -1. The cell loop clears those lines before it would use the
        // index.
        colunasLinhas.assign(std::size_t(linhas.size()), -1);
        for (int j = 0; j < linhas.size(); ++j)
            if (const int item = linhas[j].item)
                colunasLinhas[std::size_t(j)] = tabela.ColunaDoItem(item);
    }
    for (qsizetype k = 0; k < lidas.rowids.size(); ++k) {
        const ValoresLinha registro = lidas.Linha(k);
        // If the first column is 2 and the last is 5, four rows fit and a fifth ends the load
        // here, before anything is written outside the grid.
        if (coluna > grid.UltimaColuna())
            throw ErroZovi(Erro::IndiceForaDoIntervalo,
                           "A ficha " + ficha + " tem mais registros que períodos");
        EstadoDoRegistro(montagem, ficha, regras, registro, tabela, coluna);
        // The rules have run: the lists of the column stay as they are while its cells are filled.
        ListasDaGrade listas(montagem, coluna);
        const int colunaValor = ColunaValorDaGrade(montagem, coluna);
        for (int j = 0; j < linhas.size(); ++j) {
            const LinhaFicha &linha = linhas[j];
            // A protected line that is not a total stays blank even when its field holds a value.
            // A line in both lists is a total and is filled.
            if (linha.item == 0 || (listas.protegidas.Contem(j) && !listas.totais.Contem(j))) {
                grid(j, coluna).clear();
                continue;
            }
            const int c = colunasLinhas[std::size_t(j)];
            const ColunaEsquema &campo = tabela.colunas[c];
            const ValorSqlite &valor = registro[std::size_t(c)];
            const ColunaLinha &colunaLinha = linha.Coluna(colunaValor);
            const QString &mascara = colunaLinha.mascaraExibicao;
            const MascaraLida &lida = colunaLinha.LidaExibicao();
            // This branch bypasses the display mask: a zero under a mask that starts with "@"
            // becomes one space, and other values go in as plain text.
            if (montagem.QtdColunasValor < 3 && PelaMascaraLimpa(colunaLinha, lida)) {
                const QVariant lido = VarianteDe(valor);
                grid(j, coluna) = ValorZero(lido, campo) && mascara.startsWith('@')
                                      ? " "
                                      : TextoArmazenado(lido, campo);
            } else if (ficha47 && j > UltimaLinhaNumerica47)
                grid(j, coluna) = TextoArmazenado(VarianteDe(valor), campo);
            else if (campo.DeTexto())
                grid(j, coluna) = FormataMascara(VarianteDe(valor).toString(), mascara);
            else
                // The grid keeps the amount's reading: formulas and the save read it unparsed.
                grid.FormataCelula(j, coluna, MoedaArmazenada(valor), lida);
        }
        ++coluna;
    }
    // A sheet without rows still counts as loaded after this: it is zeroed and goes on to the
    // steps below. The notice is left out when the grid has no value column.
    if (lidas.rowids.isEmpty()) {
        if (grid.UltimaColuna() >= PrimeiraColunaValor)
            MostraCaixa("Erro na rotina de criação de registros da ficha " + ficha, Caixa::Ok,
                        TituloAplicacao);
        Zera_Grid_Ficha(montagem);
    }
    // The mark comes after the transported values and the kept rows, so an error in either leaves
    // the sheet unmarked. The rows are moved away here and must not be used afterwards.
    CarregaTransportes(montagem.aTransportes, ficha);
    GuardaLinhasCarregadas(montagem, std::move(lidas));
    montagem.FichaCarregada = ficha;
}

} // namespace

// The old mark and rows go first, so the value never claims a previous sheet while this one loads.
// An ErroZovi is shown and not passed on, so callers learn of the failure through RegistrosLidos;
// other exceptions do pass.
void Carrega_Registros_Ficha(FichaEmMontagem &montagem, const QString &ficha) {
    montagem.FichaCarregada.clear();
    montagem.LinhasLidas.reset();
    try {
        CarregaRegistros(montagem, ficha);
    } catch (const ErroZovi &erro) {
        montagem.FichaCarregada.clear();
        montagem.LinhasLidas.reset();
        MostraCaixa(TextoDoErro(erro.Numero, QString::number(erro.Numero) + " - " + erro.Descricao),
                    Caixa::Ok, TituloAplicacao);
    }
}

// A sheet that is not saved from its grid passes at once, whatever the value holds.
bool RegistrosLidos(const FichaEmMontagem &montagem, const QString &ficha) {
    return !PerfilDaFicha(ficha).gravadaPelaGrade || montagem.FichaCarregada == ficha;
}

// Each column is filled in full before its protected lines are cleared. In the reverse order the
// fill would put "0" back into them.
void Zera_Grid_Ficha(FichaEmMontagem &montagem) {
    for (int c = PrimeiraColunaValor; c <= montagem.ArrayGrid.UltimaColuna(); ++c) {
        for (int j = 0; j < montagem.ArrayGrid.Linhas(); ++j)
            montagem.ArrayGrid(j, c) =
                EspecialAoZerar(ColunaDaGrade(montagem, montagem.LinhasFicha[j], c).mascaraExibicao)
                    ? " "
                    : "0";
        // Value column 0 has no lists to apply, so such a grid column keeps its fill.
        const int n = ColunaValorDaGrade(montagem, c);
        if (n == 0)
            continue;
        for (const int j : montagem.ListasDaColuna(n).Protegidas)
            if (montagem.LinhasFicha[j].Coluna(n).captacao != CaptacaoTotal)
                montagem.ArrayGrid(j, c).clear();
    }
}

} // namespace zovi
