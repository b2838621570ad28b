/*
 * Building blocks that the sheets' line rules call to set how each line takes its value in one
 * grid column. A rule asks IniciaRegras first whether the column still needs work, then sets
 * states, formulas and cells, and ends with Recalcula so that the totals follow the new states.
 * All state lives in the FichaEmMontagem passed in. Most state setters go through HabilitaLinha or
 * DesabilitaLinha; the Campos pair writes the line's fields directly.
 */
#include "sheets/engine/regrasComuns.h"

#include "sheets/engine/calculoFicha.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "store/erros.h"

#include <algorithm>

namespace zovi::regras {

namespace {

// With grid column 4, value column 1 stays at 4 and value column 2 goes to 5.
int ColunaDaGrade(int colunaGrade, int colunaValor) {
    return colunaValor == 1 ? colunaGrade : colunaGrade + 1;
}

} // namespace

bool IniciaRegras(FichaEmMontagem &montagem, int colunaGrade) {
    // Only the last column is remembered: calls for 2, 4 and 2 again return true three times.
    if (montagem.UltimaColunaRegras == colunaGrade)
        return false;
    montagem.UltimaColunaRegras = colunaGrade;
    return true;
}

void Digitavel(FichaEmMontagem &montagem, int item, int colunaGrade, int colunaValor, int mascara) {
    HabilitaLinha(montagem, CaptacaoDigitavel, item, ColunaDaGrade(colunaGrade, colunaValor), {},
                  {}, colunaValor, mascara);
}

void NaoAplicavel(FichaEmMontagem &montagem, int item, int colunaGrade, int colunaValor) {
    DesabilitaLinha(montagem, item, ColunaDaGrade(colunaGrade, colunaValor), colunaValor);
}

void Formula(FichaEmMontagem &montagem, int item, int colunaGrade, const QString &formula,
             int colunaValor) {
    HabilitaLinha(montagem, CaptacaoFormula, item, ColunaDaGrade(colunaGrade, colunaValor), formula,
                  {}, colunaValor, MascaraValor);
}

void Total(FichaEmMontagem &montagem, int item, int colunaGrade, const QString &formula) {
    // Fixed to value column 1; a rule that needs this for value column 2 calls HabilitaLinha
    // itself, as sheet 25 does for its transports.
    HabilitaLinha(montagem, CaptacaoTotal, item, colunaGrade, formula, {}, 1, MascaraValor);
}

void Transportado(FichaEmMontagem &montagem, int item, int colunaGrade, const QString &fonte,
                  int mascara) {
    HabilitaLinha(montagem, CaptacaoTransporte, item, colunaGrade, {}, fonte, 1, mascara);
}

void CamposDigitavel(FichaEmMontagem &montagem, int item, int colunaValor,
                     const QString &tipoValor) {
    ColunaLinha &c = montagem.LinhasFicha[montagem.LinhaDoItem(item)].Coluna(colunaValor);
    c.captacao = CaptacaoDigitavel;
    c.tipoValor = tipoValor;
    DefineMascaraDoCodigo(c, MascaraValor);
}

void CamposNaoAplicavel(FichaEmMontagem &montagem, int item, int colunaValor) {
    ColunaLinha &c = montagem.LinhasFicha[montagem.LinhaDoItem(item)].Coluna(colunaValor);
    c.captacao = CaptacaoNaoAplicavel;
    // The type becomes the text "0", not an empty one. The line's formula is left as it was.
    c.tipoValor = "0";
    c.mascaraExibicao.clear();
    c.mascaraEntrada.clear();
    c.mascaraLimpa.clear();
    c.tamanho = 0;
    c.decimais = 0;
}

void ZeraCelulaVazia(FichaEmMontagem &montagem, int item, int colunaGrade) {
    const int linha = montagem.LinhaDoItem(item);
    // Fills only an empty cell, so a value already there survives. The strict reading of
    // ColunaRegra faults on an empty cell but not on "0".
    if (montagem.ArrayGrid.Vazia(linha, colunaGrade))
        montagem.ArrayGrid(linha, colunaGrade) = "0";
}

void EsvaziaCelula(FichaEmMontagem &montagem, int item, int colunaGrade) {
    montagem.ArrayGrid(montagem.LinhaDoItem(item), colunaGrade).clear();
}

void DefineFormula(FichaEmMontagem &montagem, int item, int colunaValor, const QString &formula) {
    montagem.LinhasFicha[montagem.LinhaDoItem(item)].Coluna(colunaValor).formula = formula;
}

void Recalcula(FichaEmMontagem &montagem, const QString &ficha, int colunaGrade, bool semCalculo) {
    // Covers one grid column, so a month with two value columns needs a second call for the next
    // one.
    if (!semCalculo)
        Calcula_Totais_Ficha(montagem, ficha, colunaGrade);
}

QString Caractere(const QString &flags, int posicao) {
    if (posicao < 1)
        throw ErroZovi(Erro::ChamadaInvalida, "Chamada de procedimento ou argumento inválido");
    // Positions count from 1 and mid from 0: position 2 of "0110" reads index 1 and gives "1". A
    // position past the end gives an empty string, not an error.
    return flags.mid(posicao - 1, 1);
}

QString TextoDoItem(QStringView antes, int item, QStringView depois) {
    constexpr int MaiorDeDoisDigitos = 99;
    // The code below has room for exactly two digits; 100 comes through here and keeps all three.
    if (item < 0 || item > MaiorDeDoisDigitos)
        return antes.toString() + QString("%1").arg(item, 2, 10, QLatin1Char('0')) +
               depois.toString();
    // Written in place into one allocation of its final size.
    QString texto(antes.size() + 2 + depois.size(), Qt::Uninitialized);
    // The buffer starts uninitialised, so the writes must fill it exactly. "F21   I", 7 and "C1"
    // give "F21   I07C1".
    QChar *p = std::copy(antes.begin(), antes.end(), texto.data());
    *p++ = QChar(u'0' + item / 10);
    *p++ = QChar(u'0' + item % 10);
    std::copy(depois.begin(), depois.end(), p);
    return texto;
}

const QString &TextosDoItem::operator()(int item) {
    auto it = feitos.constFind(item);
    if (it == feitos.constEnd())
        it = feitos.insert(item, TextoDoItem(antes, item, depois));
    // The reference points into the hash: use or copy it before asking for a new item, whose
    // insertion may move the entries.
    return *it;
}

void Digitaveis(FichaEmMontagem &montagem, std::initializer_list<int> itens, int colunaGrade,
                int mascara) {
    for (const int item : itens)
        Digitavel(montagem, item, colunaGrade, 1, mascara);
}

void NaoAplicaveis(FichaEmMontagem &montagem, std::initializer_list<int> itens, int colunaGrade) {
    for (const int item : itens)
        NaoAplicavel(montagem, item, colunaGrade);
}

} // namespace zovi::regras
