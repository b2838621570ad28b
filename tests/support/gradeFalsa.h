/*
 * Keeps a grid's position and editor in plain fields, so that the rules in GradeValores run
 * without a window. Tecla and Digita hand the keys to the base class, which calls back the
 * overrides to move or edit. A move to another row or column first passes an open edit through
 * Confirma, which writes an accepted value into the sheet's ArrayGrid, and then reports the new
 * cell with PosicaoMudou. Tests read the fields afterwards to see the outcome.
 */
#pragma once

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/gradeValores.h"

#include <QMap>

#include <algorithm>

namespace zovi::teste {

// A value grid without widgets over a sheet: rows and columns as the workers see them, a value
// split that shows `colunasVisiveis` columns from its leftmost one, and a one-line editor.
class GradeFalsa : public GradeValores {
public:
    explicit GradeFalsa(FichaEmMontagem &montagem) : GradeValores(montagem) {}

    int linhasVisiveis = 20;
    int colunasVisiveis = 4;
    // `f` is the first row shown and `r` the current one, both from 0; `c` is the current column
    // and `lc` the leftmost one of the split, which scrolls no further left than 2.
    int f = 0, r = 0, c = 2, lc = 2;
    bool editando = false;
    QString texto;
    int cursor = 0, selecao = 0;
    QMap<int, QString> divisoes;
    QStringList focos;   // controls outside the grid that took the focus
    QStringList recusas; // reasons told to the user
    bool marca = true;
    bool semRolagem = false; // every column fits the window: the split does not scroll

    // GradeFicha
    int QtdColunas() const override { return 40; }
    void LegendaDivisao(int divisao, const QString &legenda) override {
        divisoes[divisao] = legenda;
    }

    int PrimeiraLinhaExibida() const override { return f; }
    int LinhaCorrente() const override { return r; }
    int LinhasExibidas() const override { return linhasVisiveis; }
    int ColunaCorrente() const override { return c; }
    int ColunaEsquerda() const override { return lc; }

    void AvisaRecusa(const QString &motivo) override { recusas.append(motivo); }
    void MoveLinhas(int n) override { VaiPara(r + n); }
    void PrimeiraLinha() override {
        f = 0;
        VaiPara(0);
    }
    // Moves the view alone; the current row stays, even out of sight. With 30 rows and `f` at 25,
    // rolling by 10 stops at 29.
    void RolaLinhas(int n) override { f = std::clamp(f + n, 0, std::max(0, Linhas() - 1)); }
    void RolaColunas(int n) override {
        if (semRolagem)
            return;
        lc = std::clamp(lc + n, 2, std::max(2, Montagem().RegConfigFicha.Nu_Max_Colunas));
    }
    // The edit is confirmed while `c` still names the old column, since Confirma writes to the
    // current cell. The split then scrolls just enough to show the new one: with 4 columns visible
    // from 2, going to column 7 makes `lc` 4, showing 4 to 7.
    void DefineColunaCorrente(int coluna) override {
        if (coluna != c)
            Confirma();
        const int antes = c;
        c = coluna;
        if (c < lc)
            lc = c;
        if (c >= lc + colunasVisiveis)
            lc = c - colunasVisiveis + 1;
        if (c != antes)
            PosicaoMudou();
    }
    // The offset counts from the first row shown: with `f` at 10, an offset of 3 goes to row 13.
    void DefineDeslocamentoLinha(int o) override { VaiPara(f + o); }
    void DefineColunaEsquerda(int coluna) override { lc = coluna; }

    bool Editando() const override { return editando; }
    QString TextoEditor() const override { return editando ? texto : Celula(); }
    int CursorEditor() const override { return editando ? cursor : 0; }
    int SelecaoEditor() const override { return editando ? selecao : 0; }
    void DefineTextoEditor(const QString &t, int k) override {
        editando = true;
        texto = t;
        cursor = k;
        selecao = 0;
    }
    // Drops the typed text without the edit check; the cell keeps its value.
    void EncerraEdicao() override { editando = false; }
    void ReentraLinha() override { Confirma(); }
    void Atualiza() override { ++atualizacoes; }
    void Foca() override {}
    void DefineLinhaCorrente(int linha) override { VaiPara(linha); }
    void DefineMarcaCelula(bool m) override { marca = m; }
    bool FocaControle(const QString &nome, int indice) override {
        focos << nome + QString::number(indice);
        return true;
    }

    // What a user does.
    void Tecla(int tecla, int shift = 0) { TeclaPressionada(tecla, shift); }
    void Digita(const QString &caracteres) {
        for (QChar ch : caracteres)
            CaractereDigitado(ch);
    }
    // The edit is confirmed even when the same cell is clicked. VaiPara is told not to report the
    // move, so that the click gives one PosicaoMudou, after both row and column are set.
    void Clica(int linha, int coluna) {
        Confirma();
        c = coluna;
        VaiPara(linha, false);
        PosicaoMudou();
    }
    // The editor's value is offered to the edit check; false when it was refused.
    bool Confirma() {
        if (!editando)
            return true;
        // Editing ends before the check, so a call to Confirma from within it returns at once. A
        // refused value is not stored, and the cell shows its old one again.
        editando = false;
        QString novo = texto;
        QString antigo = Celula();
        const bool aceita = ConfirmaEdicao(novo, antigo);
        if (aceita)
            Montagem().ArrayGrid(r, c) = novo;
        return aceita;
    }
    // A sheet with no rows still has `r` at 0, hence the range check.
    QString Celula() const {
        return r >= 0 && r < Linhas() ? Montagem().ArrayGrid(r, c) : QString();
    }

    int atualizacoes = 0;

protected:
    // The first character opens the editor in place of the cell's value; later ones replace the
    // selection. With "12", the cursor at 1 and one character selected, typing 5 gives "15" with
    // the cursor at 2.
    void InsereCaractere(QChar ch) override {
        if (!editando) {
            DefineTextoEditor(QString(ch), 1);
            return;
        }
        texto.replace(cursor, selecao, QString(ch));
        ++cursor;
        selecao = 0;
    }

private:
    int Linhas() const { return Montagem().ArrayGrid.Linhas(); }
    // Confirms before `r` changes, for the same reason as the column move, then clamps to the
    // existing rows and scrolls the least that shows the row: with 20 rows visible from 0, row 25
    // makes `f` 6. PosicaoMudou is reported only when the clamped row differs from the old one.
    void VaiPara(int linha, bool avisa = true) {
        if (linha != r)
            Confirma();
        const int antes = r;
        r = std::clamp(linha, 0, std::max(0, Linhas() - 1));
        if (r < f)
            f = r;
        if (r >= f + linhasVisiveis)
            f = r - linhasVisiveis + 1;
        if (avisa && r != antes)
            PosicaoMudou();
    }
};

} // namespace zovi::teste
