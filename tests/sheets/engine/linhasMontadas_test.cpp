#include "apoioMotor.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"

namespace zovi::teste {
namespace {

class LinhasMontadas : public TesteMotor {};

// Everything a build leaves of the lines: each line's fields, the lists of each value column,
// the row of each item and the description and symbol cells.
QStringList EstadoDasLinhas(const FichaEmMontagem &montagem) {
    QStringList estado;
    for (int i = 0; i < montagem.LinhasFicha.size(); ++i) {
        const LinhaFicha &l = montagem.LinhasFicha[i];
        QStringList campos = {QString::number(l.linhaCorrida), QString::number(l.item), l.descricao,
                              l.simbolo};
        for (const ColunaLinha &c : l.colunas)
            campos << QString::number(c.captacao) << c.tipoValor << c.mascaraExibicao
                   << c.mascaraEntrada << c.mascaraLimpa << QString::number(c.tamanho)
                   << QString::number(c.decimais) << c.formula << c.transporte;
        estado << campos.join('|');
        estado << montagem.ArrayGrid(i, 0) + '|' + montagem.ArrayGrid(i, 1);
    }
    for (const ListasColuna &listas : montagem.aListasLinhas)
        for (const ListaLinhas *lista : {&listas.Digitaveis, &listas.Protegidas, &listas.Calculadas,
                                         &listas.Totais, &listas.Transportadas, &listas.Formulas}) {
            QStringList membros;
            for (const int linha : lista->Elementos())
                membros << QString::number(linha);
            estado << membros.join(',');
        }
    QStringList itens;
    for (const int linha : montagem.aItemLinha)
        itens << QString::number(linha);
    estado << itens.join(',');
    return estado;
}

// What the line rules and the screens do to a built sheet: lines, lists and items changed
// in place.
void MudaAsLinhasNoLugar(FichaEmMontagem &montagem) {
    for (int i = 0; i < montagem.LinhasFicha.size(); ++i) {
        LinhaFicha &l = montagem.LinhasFicha[i];
        l.descricao += " mudada";
        l.simbolo = "X";
        for (ColunaLinha &c : l.colunas) {
            c.captacao = CaptacaoProtegida;
            c.formula = "01+02";
            c.mascaraLimpa.append('#');
        }
        for (int n = 1; n <= MaxColunasValor; ++n) {
            montagem.ListasDaColuna(n).Digitaveis.Insere(i);
            montagem.ListasDaColuna(n).Formulas.Retira(i);
        }
    }
    if (!montagem.aItemLinha.isEmpty())
        montagem.aItemLinha[montagem.aItemLinha.size() - 1] = 0;
}

TEST_F(LinhasMontadas, CadaMontagemRefazAsLinhasDoDicionario) {
    // Sheets without a change of their lines, one cut to its grid lines, and sheets whose
    // lines the declaration's characteristics change.
    const QStringList fichas = {"04A", "06A", "20", "23A", "56A", "58", "21", "07", "12A"};
    QVariantMap perfil = PerfilDeclaracao();
    perfil["In_Paes"] = "1";
    perfil["In_Meses_Periodo"] = "111111000000";
    Declaracao(perfil);
    for (const QString &ficha : fichas) {
        RegDeclaracao.In_Situacao_Declaracao = "0";
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        const QStringList primeira = EstadoDasLinhas(montagem);
        ASSERT_FALSE(montagem.LinhasFicha.isEmpty()) << ficha.toStdString();

        MudaAsLinhasNoLugar(montagem);
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        EXPECT_EQ(EstadoDasLinhas(montagem), primeira) << ficha.toStdString();

        // A special situation changes the lines; back to a regular one, they are as first.
        RegDeclaracao.In_Situacao_Declaracao = "1";
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        const QStringList especial = EstadoDasLinhas(montagem);
        MudaAsLinhasNoLugar(montagem);
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        EXPECT_EQ(EstadoDasLinhas(montagem), especial) << ficha.toStdString();
        RegDeclaracao.In_Situacao_Declaracao = "0";
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        EXPECT_EQ(EstadoDasLinhas(montagem), primeira) << ficha.toStdString();
    }
}

} // namespace
} // namespace zovi::teste
