/*
 * Checks that ColunasLidas, built once for a fixed list of names, reads rows of changing shape
 * with the same results as a direct search of each row. One object serves all the cases in turn,
 * so positions found in an earlier row must not carry over wrongly to a later one. Missing names
 * are checked by the error they raise.
 */
#include "store/erros.h"
#include "store/leituraRegistro.h"

#include <QSqlField>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace zovi;

namespace {

// Each field's value is its own position, so a read from the wrong column shows even between
// columns of the same name.
QSqlRecord RegistroComCampos(const QStringList &nomes) {
    QSqlRecord registro;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        QSqlField campo(nomes[i], QMetaType(QMetaType::Int));
        campo.setValue(int(i));
        registro.append(campo);
    }
    return registro;
}

// Every name is found where the row's own search finds it, whatever the order, case, repeats and
// other columns of the row and whatever rows came before, with the value found there; a name the
// row lacks is refused as ValorColuna refuses it.
TEST(LeituraRegistro, ColunasLidasAchamCadaNomeOndeValorColunaAcha) {
    const QStringList lidas = {"In_Declaracao", "Nu_CNPJ", "In_Mes", "Linha_01", "VaTransp_011"};
    // The order counts: the full row returns after an empty one and is then repeated, and the last
    // case holds in_mes before In_Mes, where the first match must win.
    const QStringList casos[] = {
        {"In_Declaracao", "Nu_CNPJ", "In_Mes", "Linha_01", "VaTransp_011"},
        {"VaTransp_011", "Linha_01", "Extra", "In_Mes", "Nu_CNPJ", "In_Declaracao"},
        {"IN_DECLARACAO", "nu_cnpj", "in_mES", "LINHA_01", "vatransp_011"},
        {"vatransp_011", "In_Mes", "VaTransp_011", "in_mes", "Linha_011", "Linha_0"},
        {"Nu_CNPJ_Estabelecimento", "In_Declaracao", "Linha_01"},
        {"Nu_CNPJ", "Nu_CNPJ", "NU_CNPJ", "In_Mes", "Linha_02", "VaTransp_012"},
        {},
        {"In_Declaracao", "Nu_CNPJ", "In_Mes", "Linha_01", "VaTransp_011"},
        {"In_Declaracao", "Nu_CNPJ", "In_Mes", "Linha_01", "VaTransp_011"},
        {"In_Declaracao", "Nu_CNPJ", "in_mes", "Linha_01", "In_Mes", "VaTransp_011"},
    };
    ColunasLidas colunas(lidas);
    for (const QStringList &nomes : casos) {
        SCOPED_TRACE(nomes.join(",").toStdString());
        const QSqlRecord registro = RegistroComCampos(nomes);
        const ColunasLidas::Linha linha = colunas.Le(registro);
        for (qsizetype k = 0; k < lidas.size(); ++k) {
            EXPECT_EQ(linha.Posicao(k), registro.indexOf(lidas[k])) << lidas[k].toStdString();
            if (linha.Posicao(k) >= 0) {
                EXPECT_EQ(linha.Valor(k), ValorColuna(registro, lidas[k]));
                continue;
            }
            try {
                // Valor has to throw here; coming back normally is recorded as a failure without
                // ending the loop.
                linha.Valor(k);
                ADD_FAILURE() << "sem erro para " << lidas[k].toStdString();
            } catch (const ErroZovi &e) {
                EXPECT_EQ(e.Numero, Erro::CampoNaoEncontrado);
                EXPECT_TRUE(e.Descricao.endsWith(lidas[k]));
            }
        }
    }
}

} // namespace
