#pragma once

#include "declarations/apoioCadastro.h"

#include "store/dicionarioFichas.h"
#include "store/estabelecimentoCorrente.h"
#include "store/tabelasDeclaracao.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

namespace zovi::teste {

// The colour most of a field is drawn in (its background, around the text), as the user sees it.
inline QColor FundoDoCampo(QWidget *campo) {
    const QImage imagem = campo->grab().toImage();
    QHash<QRgb, int> contagem;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            ++contagem[imagem.pixel(x, y)];
    QRgb maisVista = 0;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        if (it.value() > contagem.value(maisVista))
            maisVista = it.key();
    return QColor(maisVista);
}

// A record-list sheet under test: a 2004 declaration of the declarant below made current,
// editing mode, the sheet dictionary and the table of each sheet in memory, the family modes
// empty.
class TesteRegistros : public TesteCadastro {
protected:
    static inline const QString Declarante = "11222333000181";

    void SetUp() override {
        TesteCadastro::SetUp();
        CarregaDicionarioFichas();
        CarregaTabelasFichas();
        LimpaModos();
        declaracao = CriaDeclaracao({{"Nu_CNPJ", Declarante},
                                     {"In_Situacao_Declaracao", "0"},
                                     {"Da_Periodo_Inicial", "0101"},
                                     {"Da_Periodo_Final", "3112"}});
    }
    void TearDown() override {
        LimpaModos();
        FichaCorrente.clear();
        SeqEmpresaCorrente = 0;
        SeqEntSai39 = SeqEntSai41 = 0;
        LimpaEstabelecimentoCorrente();
        TesteCadastro::TearDown();
    }
    static void LimpaModos() {
        ModoLE.clear();
        ModoBE.clear();
        ModoSO.clear();
        ModoIPI28.clear();
        ModoIPI29.clear();
        ModoRET.clear();
        ModoTC.clear();
    }
    static int Conta(const QString &tabela) {
        return ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela)).toInt();
    }
    // The codes of the boxes shown, by their texts; "" for a box without a coded text.
    QStringList Caixas() const {
        QStringList codigos;
        for (const auto &exibida : caixa.exibidas) {
            const QVariant codigo = ValorUnico(
                "SELECT CO_MENSAGEM FROM CB_MENSAGENS WHERE No_Mensagem = ?", {exibida.texto});
            codigos.append(codigo.isValid() ? codigo.toString() : QString());
        }
        return codigos;
    }

    // The texts of the boxes shown and of the codes expected: sheets 39 and 41 share texts.
    QStringList Textos() const {
        QStringList textos;
        for (const auto &exibida : caixa.exibidas)
            textos.append(exibida.texto);
        return textos;
    }
    static QStringList TextosDe(const QStringList &codigos) {
        QStringList textos;
        for (const QString &codigo : codigos)
            textos.append(TextoMensagem(codigo));
        return textos;
    }

    qint64 declaracao = 0;
};

} // namespace zovi::teste
