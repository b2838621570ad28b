#include "import/records/leituraFichasLista.h"

#include "fileformat/estadoLeitura.h"
#include "import/checks/criticaDominio.h"
#include "import/checks/criticaPerfil.h"
#include "import/checks/criticasCruzadas.h"
#include "import/checks/respostasGuardadas.h"
#include "import/errosImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "import/records/leituraRegistros.h"
#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/nomesCodigos.h"

namespace zovi {

namespace {

// Reads the record at the position and checks it against the profile; True when it may be
// stored. perfil tells whether the profile check passed.
bool LeEChecaRegistro(QString &registro, bool &perfil) {
    int indice = IndiceFichaAusente;
    registro = Obtem_Registro_TXT(&indice);
    // The sheet as the reading found it, unless a step given up there has turned the type to the
    // trailer's, which has none.
    if (!registro.isEmpty()) {
        RotinaCorrente = QStringLiteral("(Obtem_IndFicha)");
        if (TipoRegistro == TipoRegistroTrailer)
            indice = IndiceFichaAusente;
    }
    // A record of a sheet that the declaration lacks has had its profile check in the reading.
    perfil = registro.isEmpty() || indice == IndiceFichaAusente ||
             Critica_Perfil(registro.left(4).trimmed());
    return perfil && RegistroValido;
}

// Peeks at the next record's type and sheet.
void Espia(int &idx, QString &tipo) {
    tipo = Obtem_Tipo();
    idx = Obtem_IndFicha(tipo);
}

// The next order number of a sheet's rows (the counter lives for the whole import).
int ProximaOrdem(const QString &ficha) {
    return ++OrdensFichas[ficha];
}

// The sheets whose rows the import numbers: 19, 49, 51 and 55. The others (37, 50A, 50B, 52 and
// 53) are numbered by their windows when they are shown.
bool NumeraLinhas(const QString &ficha) {
    static const QStringList fichas = {"19", "49", "51", "55"};
    return fichas.contains(ficha.left(2));
}

void DefineDeclaracao(RegistroTabela &linha) {
    DefineValorColuna(linha, QStringLiteral("In_Declaracao"), IdDeclaracaoImportada);
}

// The operations of sheets 39 and 41 with their children 40 and 42.
void LerOperacao(int &idx, const QString &pai, const QString &filho, const char *semPai) {
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(registro, perfil);
    if (!perfil || FichaDaLinhaIndice(idx) != pai || !valido)
        return;
    int filhos = 0;
    const auto operacao = InsereRegistroImportado(
        pai, TabelaDaLinhaIndice(idx), registro,
        [&](RegistroTabela &linha) {
            DefineDeclaracao(linha);
            DefineValorColuna(linha, QStringLiteral("In_Ficha"), pai);
            DefineValorColuna(linha, QStringLiteral("Qt_Remetentes_Destinatarios"), 0);
        },
        [](RegistroTabela &linha) {
            if (linha.Valor("Co_Produto_NCM").toString() == "00000000")
                DefineValorColuna(linha, QStringLiteral("Co_Produto_NCM"), QString());
            if (linha.Valor("Co_Natureza_CNC").toString() == "00000")
                DefineValorColuna(linha, QStringLiteral("Co_Natureza_CNC"), QString());
        });
    QString tipo;
    Espia(idx, tipo);
    while (tipo != TipoRegistroTrailer && (tipo.endsWith(filho) || idx == IndiceFichaAusente)) {
        if (PosicaoArquivo >= PosicaoFimLeitura)
            return;
        const bool doFilho = tipo.endsWith(filho);
        const bool filhoValido = LeEChecaRegistro(registro, perfil);
        if (!perfil)
            return;
        if (!operacao) {
            grava_erro(AvisoImportacao, SequenciaRegistro, "R" + filho, 1, semPai);
        } else if (filhoValido && doFilho) {
            const QString ficha = FichaDaLinhaIndice(idx);
            InsereRegistroImportado(
                ficha, TabelaDaLinhaIndice(idx), registro,
                [&](RegistroTabela &linha) {
                    DefineValorColuna(linha, QStringLiteral("In_Ficha"), ficha);
                    DefineValorColuna(linha, QStringLiteral("In_Seq_Ent_Sai"), *operacao);
                },
                [&](RegistroTabela &linha) {
                    DefineValorColuna(linha, QStringLiteral("N"), ++filhos);
                });
        }
        Espia(idx, tipo);
    }
    if (operacao && filhos > 0)
        PassoLeitura([&] {
            // Only the count changes: the answers kept about the table's rows hold.
            static const QString contagem = QStringLiteral(
                "UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Qt_Remetentes_Destinatarios = ? "
                "WHERE In_Declaracao = ? AND In_Ficha = ? AND In_Seq_Ent_Sai = ?");
            const QVariant valores[] = {filhos, IdDeclaracaoImportada, pai, *operacao};
            const QVariant *ligados[] = {&valores[0], &valores[1], &valores[2], &valores[3]};
            const EscritaAnotada anotada(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"));
            ExecutaComando(contagem, ValoresLigados(ligados));
            return true;
        });
}

} // namespace

void LerFicha19(int &idx) {
    RotinaCorrente = "(LerFicha19)";
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(registro, perfil);
    if (!perfil || FichaDaLinhaIndice(idx) != "19" || !valido)
        return;
    InsereRegistroImportado("19", TabelaDaLinhaIndice(idx), registro, DefineDeclaracao,
                            [](RegistroTabela &linha) {
                                DefineValorColuna(linha, QStringLiteral("N"), ProximaOrdem("19"));
                            });
    QString tipo;
    Espia(idx, tipo);
}

void LerFicha54(int &idx) {
    RotinaCorrente = "(LerFicha54)";
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(registro, perfil);
    if (!perfil || FichaDaLinhaIndice(idx) != "54" || !valido)
        return;
    InsereRegistroImportado(
        "54", TabelaDaLinhaIndice(idx), registro, DefineDeclaracao, [](RegistroTabela &linha) {
            DefineValorColuna(linha, QStringLiteral("No_Tipo_Bem"),
                              NomeTipoBem(linha.Valor("Co_Tipo_Bem").toString()));
            DefineValorColuna(linha, QStringLiteral("No_PAIS"),
                              NomePais(linha.Valor("Co_pais").toString()));
        });
    QString tipo;
    Espia(idx, tipo);
}

void LerFichaRegistros(int &idx, QString &tipo) {
    RotinaCorrente = "(LerFichaRegistros)";
    if (!Critica_Perfil(tipo.trimmed())) {
        LerDummy(idx);
        return;
    }
    const QString ficha = FichaDaLinhaIndice(idx);
    const QString tabela = TabelaDaLinhaIndice(idx);
    while (FichaDaLinhaIndice(idx) == ficha && tipo != TipoRegistroTrailer) {
        if (PosicaoArquivo >= PosicaoFimLeitura)
            return;
        QString registro;
        bool perfil = true;
        if (!LeEChecaRegistro(registro, perfil))
            return;
        InsereRegistroImportado(
            ficha, tabela, registro,
            [&](RegistroTabela &linha) {
                DefineDeclaracao(linha);
                if (ficha.startsWith("49") || ficha.startsWith("50"))
                    DefineValorColuna(linha, QStringLiteral("In_Ficha"), ficha);
            },
            [&](RegistroTabela &linha) {
                if (NumeraLinhas(ficha))
                    DefineValorColuna(linha, QStringLiteral("N"), ProximaOrdem(ficha));
            });
        Espia(idx, tipo);
    }
}

void LerFicha39_40(int &idx) {
    RotinaCorrente = "(LerFicha39_40)";
    LerOperacao(idx, "39", "40", "900705");
}

void LerFicha41_42(int &idx) {
    RotinaCorrente = "(LerFicha41_42)";
    LerOperacao(idx, "41", "42", "900745");
}

void LerFicha43_44(int &idx) {
    RotinaCorrente = "(LerFicha43_44)";
    QString registro;
    bool perfil = true;
    const bool valido = LeEChecaRegistro(registro, perfil);
    if (!perfil || FichaDaLinhaIndice(idx) != "43")
        return;
    std::optional<qint64> empresa;
    const QString tabela44 = TabelaDaLinhaIndice(idx + 1);
    if (valido) {
        empresa = InsereRegistroImportado(
            "43", TabelaDaLinhaIndice(idx), registro,
            [](RegistroTabela &linha) {
                DefineDeclaracao(linha);
                DefineValorColuna(linha, QStringLiteral("Va_Lucro_Liquido_Per_Base"), 0);
            },
            [](RegistroTabela &) {});
        if (empresa && !PassoLeitura([&] {
                const QVariant valor = *empresa;
                const QVariant *ligado = &valor;
                const qint64 id = ExecutaInsercao("INSERT INTO " + NomeTabela(tabela44) +
                                                      " (In_Seq_Empresa) VALUES (?)",
                                                  ValoresLigados(&ligado, 1));
                AnotaLinhasEmBranco(tabela44, QStringLiteral("In_Seq_Empresa"), *empresa, id);
                return true;
            }))
            return;
    }
    QString tipo;
    Espia(idx, tipo);
    while (tipo != TipoRegistroTrailer && (tipo.endsWith("44") || idx == IndiceFichaAusente) &&
           PosicaoArquivo < PosicaoFimLeitura) {
        const bool doFilho = tipo.endsWith("44");
        const bool filhoValido = LeEChecaRegistro(registro, perfil);
        if (!perfil)
            return;
        if (empresa && filhoValido && doFilho) {
            const CondicaoCampos chave{{QStringLiteral("In_Seq_Empresa"), *empresa}};
            auto linha = PassoLeitura([&] { return AbreLinhaImportada(tabela44, chave); });
            if (!linha)
                return;
            const RegistroTabela lida = *linha;
            Importa_Registro(FichaDaLinhaIndice(idx), registro, *linha, 1);
            DefineValorColuna(*linha, QStringLiteral("In_Seq_Empresa"), *empresa);
            if (RegistroValido) {
                Criticas_Cruzadas(FichaDaLinhaIndice(idx), *linha, tabela44);
                // The company's net profit is set from this row when the import ends.
                if (!RegistroValido)
                    empresa.reset();
                else if (!PassoLeitura([&] {
                             GravaLinhaImportada(tabela44, chave, lida, *linha);
                             GravaChaveTXT();
                             return true;
                         }))
                    return;
            }
        }
        Espia(idx, tipo);
    }
}

void InstalaLeitoresLista() {
    DefineLeitorRegistro("R19", LerFicha19);
    DefineLeitorRegistro("R39", LerFicha39_40);
    DefineLeitorRegistro("R41", LerFicha41_42);
    DefineLeitorRegistro("R43", LerFicha43_44);
    DefineLeitorRegistro("R54", LerFicha54);
    for (const char *t : {"R37", "R49", "R50", "R51", "R52", "R53", "R55"})
        DefineLeitorRegistro(t, [](int &idx) {
            QString tipo = TipoRegistro;
            LerFichaRegistros(idx, tipo);
        });
}

} // namespace zovi
