#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/registroVinculado.h"

using namespace zovi;

namespace {

class RegistroVinculadoTeste : public teste::TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        chave = teste::InsereDeclaracao();
        outra = teste::InsereDeclaracao();
        Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = 'ANTIGA', Co_UF_Logradouro = 'RJ'");
    }
    QString Coluna(const QString &coluna, qint64 declaracao) const {
        return ValorUnico("SELECT " + coluna + " FROM DECLARACAO WHERE In_Declaracao = ?",
                          {declaracao})
            .toString();
    }
    qint64 chave = 0;
    qint64 outra = 0;
};

TEST_F(RegistroVinculadoTeste, GravaSoAsColunasEditadasDaLinhaDaChave) {
    RegistroVinculado registro("DECLARACAO", {{"In_Declaracao", chave}});
    registro.Carrega();
    EXPECT_EQ(registro.TextoGravado("no_nome_empresarial"), "ANTIGA");
    registro.DefineValor("No_Nome_Empresarial", "NOVA'; DROP TABLE DECLARACAO; --");
    registro.DefineValor("Co_UF_Logradouro", "RJ"); // unchanged
    registro.DefineValor("No_Logradouro", "");      // Null and empty are the same
    EXPECT_EQ(registro.ColunasAlteradas(), QStringList{"No_Nome_Empresarial"});
    EXPECT_EQ(registro.TextoGravado("No_Nome_Empresarial"), "ANTIGA");
    EXPECT_TRUE(registro.Grava());
    EXPECT_EQ(registro.TextoGravado("No_Nome_Empresarial"), "NOVA'; DROP TABLE DECLARACAO; --");
    EXPECT_EQ(Coluna("No_Nome_Empresarial", chave), "NOVA'; DROP TABLE DECLARACAO; --");
    EXPECT_EQ(Coluna("No_Nome_Empresarial", outra), "ANTIGA");
    EXPECT_TRUE(registro.ColunasAlteradas().isEmpty());
}

TEST_F(RegistroVinculadoTeste, ValidacaoRecusaERestaura) {
    RegistroVinculado registro("DECLARACAO", {{"In_Declaracao", chave}});
    registro.Carrega();
    registro.validacao = [&registro] {
        if (registro.Valor("Co_UF_Logradouro").toString() != "XX")
            return true;
        registro.Restaura("Co_UF_Logradouro");
        return false;
    };
    registro.DefineValor("Co_UF_Logradouro", "XX");
    registro.DefineValor("No_Bairro", "CENTRO");
    EXPECT_FALSE(registro.Grava());
    EXPECT_EQ(registro.Valor("Co_UF_Logradouro").toString(), "RJ");
    EXPECT_EQ(registro.Valor("No_Bairro").toString(), "CENTRO"); // waits for the next write
    EXPECT_EQ(Coluna("No_Bairro", chave), "");
    EXPECT_TRUE(registro.Grava());
    EXPECT_EQ(Coluna("No_Bairro", chave), "CENTRO");
    EXPECT_EQ(Coluna("Co_UF_Logradouro", chave), "RJ");
}

TEST_F(RegistroVinculadoTeste, LinhaInexistenteOuColunaDesconhecida) {
    RegistroVinculado semLinha("DECLARACAO", {{"In_Declaracao", 999}});
    try {
        semLinha.Carrega();
        FAIL() << "no row";
    } catch (const ErroZovi &erro) {
        EXPECT_EQ(erro.Numero, Erro::SemRegistroCorrente);
    }
    RegistroVinculado registro("DECLARACAO", {{"In_Declaracao", chave}});
    registro.Carrega();
    EXPECT_THROW(registro.DefineValor("Nao_Existe", "1"), ErroZovi);
}

} // namespace
