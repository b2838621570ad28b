#include "import/checks/criticaDominio.h"
#include "import/checks/respostasGuardadas.h"
#include "import/records/chavesRegistros.h"
#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "support/importacaoTeste.h"

#include <gtest/gtest.h>

#include <functional>

namespace zovi {
namespace {

class GuardadosImportacao : public teste::TesteImportacao {
protected:
    // The table the rows and answers are read from, as each file starts: one row, Tx_A Null.
    static void Cria() {
        Executa("CREATE TABLE IF NOT EXISTS T_GUARDA (In_Seq INTEGER PRIMARY KEY, Tx_A TEXT)");
        ExecutaComando("INSERT OR REPLACE INTO T_GUARDA (In_Seq, Tx_A) VALUES (1, NULL)");
    }
};

// Each kept value is built again after a write to its table through the store, and after
// another file is opened under the same name, where it holds otherwise.
TEST_F(GuardadosImportacao, KeptValuesAreRebuiltAfterAWriteAndAfterAnotherFile) {
    // A value the import keeps, built from a table, and the write through the store that turns
    // it.
    struct Caso {
        const char *nome;
        std::function<void()> guarda; // builds the value and keeps it
        std::function<bool()> le;     // the value as the import reads it
        std::function<void()> escreve;
    };
    LeituraComRespostasGuardadas respostas;
    const CondicaoCampos chave{{"In_Seq", 1}};
    const Caso casos[] = {
        {"code-table answer", [] {},
         [] {
             RegistroTabela linha = NovaLinhaImportada("DECLARACAO");
             return Critica_Dominio("02", "ZZ", 22, linha);
         },
         [] {
             ExecutaComando("INSERT OR REPLACE INTO CB_UF (Co_UF, No_UF) VALUES (?, ?)",
                            {QString("ZZ"), QString("Teste")});
         }},
        {"written keys", [] { ExcluiChavesTXT(); },
         [&] { return VerificaDuplicataTXT(leitura, "R05CHAVE") == 1; },
         [] {
             ExecutaComando("INSERT INTO Chaves_TXT (In_Declaracao, Co_Chave) VALUES (?, ?)",
                            {RegDeclaracao.In_Declaracao, QString("R05CHAVE")});
         }},
        {"rows read", [] { AnotaLinhasEmBranco("T_GUARDA", "In_Seq", 1); },
         [&] { return AbreLinhaImportada("T_GUARDA", chave).valores.value(1) == "b"; },
         [] { ExecutaComando("UPDATE T_GUARDA SET Tx_A = 'b'"); }},
        {"kept answer", [] {},
         [] {
             return ExisteLinhaGuardada("T_GUARDA", "SELECT 1 FROM T_GUARDA WHERE Tx_A = ?",
                                        {QString("b")}, {{"Tx_A", QString("b")}});
         },
         [] { ExecutaComando("UPDATE T_GUARDA SET Tx_A = 'b'"); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        teste::PastaProgramaTemporaria escrita, outra;
        teste::AbreBancoNaPasta(escrita.Caminho());
        Cria();
        c.guarda();
        EXPECT_FALSE(c.le());
        EXPECT_FALSE(c.le()); // now from the kept value
        c.escreve();
        EXPECT_TRUE(c.le()) << "after a write";

        teste::AbreBancoNaPasta(outra.Caminho());
        Cria();
        c.guarda();
        EXPECT_FALSE(c.le());
        teste::AbreBancoNaPasta(escrita.Caminho());
        EXPECT_TRUE(c.le()) << "after another file";
    }
    teste::AbreBancoNaPasta(pasta.Caminho());
}

} // namespace
} // namespace zovi
