// Every form of taxation written to its file and imported back into a fresh database.
#include "support/declaracaoCompleta.h"
#include "support/declaracoesFormas.h"
#include "support/despejoDeclaracao.h"
#include "support/gravacaoSemTela.h"
#include "support/idaVoltaTeste.h"
#include "support/listasPelasJanelas.h"
#include "support/reciboTeste.h"

#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/valoresControle.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/indiceFichas.h"
#include "store/moeda.h"
#include "store/tabelasDeclaracao.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace zovi {
namespace {

using teste::DeclaracaoForma;

// The code with which the import refuses a sheet by design for the declaration's form of
// taxation and regime ("R04A", ...), empty when it takes the sheet: the real and presumed
// profit sheets of forms 8 and 9, the PIS/Pasep and Cofins sheets of the non-cumulative regime
// of forms 4, 8 and 9.
QString RecusaPorDesenho(const QString &chave, const QVariantMap &perfil) {
    const int n = chave.mid(1, 2).toInt();
    const QString ft = perfil.value("In_Forma_Tributacao").toString();
    const bool mista = ft == "8" || ft == "9";
    const auto marcada = [&](const char *marca) { return perfil.value(marca).toString() == "1"; };
    if (perfil.value("In_Situacao_Declaracao").toString() == "0" && (ft == "4" || mista) &&
        perfil.value("In_Qualificacao_PJ").toString() == "1" &&
        perfil.value("In_PisPasepCofinsRegimeCumulativo").toString() == "2" &&
        QList<int>{20, 21, 22, 24, 25, 26}.contains(n))
        return "900027";
    if (!mista)
        return {};
    if ((n >= 4 && n <= 12) || n == 14 || n == 16 || n == 17 || n == 18 || (n == 15 && ft == "9") ||
        (n == 36 && marcada("In_FinorFinamFunres")) ||
        ((n == 13 || n == 37) && marcada("In_Lucro_Exploracao")))
        return "900025";
    return {};
}

// A dump line taken apart: its table, its parent's line and its fields.
struct LinhaDespejo {
    QString tabela, pai;
    QStringList campos;
};

LinhaDespejo Separa(const QString &linha, const QStringList &tabelas) {
    LinhaDespejo l;
    for (const QString &t : tabelas)
        if (linha.startsWith(t) && t.size() > l.tabela.size() &&
            (linha.size() == t.size() || linha[t.size()] != '_'))
            l.tabela = t;
    QString resto = linha.mid(l.tabela.size());
    if (resto.startsWith('{')) {
        int nivel = 0, i = 0;
        for (; i < resto.size(); ++i) {
            nivel += resto[i] == '{' ? 1 : resto[i] == '}' ? -1 : 0;
            if (nivel == 0)
                break;
        }
        l.pai = resto.mid(1, i - 1);
        resto = resto.mid(i + 1);
    }
    l.campos = resto.split('|');
    return l;
}

bool Zero(const QString &valor) {
    if (valor.isEmpty() || valor == "~")
        return true;
    const auto moeda = Moeda::DeTextoPonto(valor);
    return moeda && moeda->Bruto() == 0;
}

// "error x count" lines of a count of errors.
QStringList Contagens(const QMap<QString, int> &erros) {
    QStringList linhas;
    for (auto i = erros.cbegin(); i != erros.cend(); ++i)
        linhas.append(i.key() + " x" + QString::number(i.value()));
    return linhas;
}

// A sheet whose records the import refused: the table of its rows and its sheet code. Its
// transported values go with it. The dump leaves key columns out: a table whose sheet code is a
// key holds one sheet's rows.
struct FichaRecusada {
    QString tabela, ficha;
    bool Contem(const LinhaDespejo &l) const {
        const QStringList codigo = l.campos.filter(QRegularExpression("^In_Ficha="));
        if (l.tabela == "TRANSPORTE")
            return codigo.contains("In_Ficha=" + ficha);
        return l.tabela.compare(tabela, Qt::CaseInsensitive) == 0 &&
               (codigo.isEmpty() || codigo.contains("In_Ficha=" + ficha));
    }
};

// The declaration's sheet whose records have the type given: "R23A" is sheet 23A, "R22" the
// variant of sheet 22 in the sheet index.
FichaRecusada FichaDoRegistro(const QString &tipo) {
    const QString codigo = tipo.mid(1);
    for (const bool exato : {true, false})
        for (const auto &entrada : IndiceFichas) {
            const QString &ficha = entrada[IndiceFicha::Ficha];
            if (exato ? ficha == codigo : ficha.left(2) == codigo.left(2))
                return {entrada[IndiceFicha::Tabela], ficha};
        }
    return {};
}

// A line of a blank sheet: every value zero. A transported value's heading row (period 0)
// names its field.
bool EmBranco(const LinhaDespejo &l) {
    if (l.tabela == "TRANSPORTE" && l.campos.contains("In_Periodo=0"))
        return true;
    for (const QString &campo : l.campos)
        if ((campo.startsWith("Linha_", Qt::CaseInsensitive) ||
             campo.startsWith("Va_", Qt::CaseInsensitive)) &&
            !Zero(campo.section('=', 1)))
            return false;
    return true;
}

} // namespace
} // namespace zovi

namespace zovi::teste {
void PrintTo(const DeclaracaoForma &d, std::ostream *saida) {
    *saida << d.nome.toStdString();
}
} // namespace zovi::teste

namespace zovi {
namespace {

// A declaration of the form with its record lists as the windows store them: every row
// confirmed through its window's Ok (sheet 29 with creditor, debtor and even months), or every
// row deleted through it.
struct CasoIdaVolta {
    DeclaracaoForma forma;
    bool vazias = false;
};

void PrintTo(const CasoIdaVolta &caso, std::ostream *saida) {
    *saida << caso.forma.nome.toStdString() << (caso.vazias ? " empty lists" : " full lists");
}

class IdaVoltaFormas : public teste::TesteIdaVolta,
                       public ::testing::WithParamInterface<CasoIdaVolta> {};

TEST_P(IdaVoltaFormas, VoltaIgualForaAsFichasRecusadasPorDesenho) {
    const DeclaracaoForma &caso = GetParam().forma;
    const QVariantMap perfil = teste::PerfilForma(caso);
    const qint64 chave = teste::CriaDeclaracaoForma(caso);
    caixa.exibidas.clear();
    const QStringList listas = GetParam().vazias ? teste::EsvaziaListasPelasJanelas(chave)
                                                 : teste::ConfirmaListasPelasJanelas(chave);
    ASSERT_TRUE(listas.isEmpty()) << listas.join('\n').toStdString();
    const teste::ResultadoIdaVolta r = IdaEVolta(chave, teste::ColunasForaDoArquivo());
    ASSERT_GT(r.antes.size(), 20);
    ASSERT_TRUE(r.gravada) << r.falha.toStdString();
    EXPECT_TRUE(r.valida) << r.falha.toStdString();
    EXPECT_TRUE(r.recibo) << r.falha.toStdString();
    ASSERT_FALSE(r.rejeitada) << r.erros.join('\n').toStdString();
    ASSERT_EQ(r.caixas.size(), 1) << r.caixas.join('\n').toStdString();
    EXPECT_TRUE(r.caixas[0].startsWith(QString::fromUtf8("Importação concluída")));
    // Every record of a sheet refused by design draws its warning, and nothing else is refused.
    QFile arquivo(r.arquivo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QMap<QString, int> esperados;
    QList<FichaRecusada> recusadas;
    for (const QByteArray &registro : arquivo.readAll().split('\n')) {
        const QString tipo = QString::fromLatin1(registro.left(4)).trimmed();
        const QString codigo = RecusaPorDesenho(tipo, perfil);
        if (codigo.isEmpty())
            continue;
        if (!esperados.contains(tipo + "|01|" + codigo))
            recusadas.append(FichaDoRegistro(tipo));
        ++esperados[tipo + "|01|" + codigo];
    }
    QMap<QString, int> erros;
    for (const QString &erro : r.erros)
        ++erros[erro.section('|', 1, 3)];
    EXPECT_EQ(Contagens(erros), Contagens(esperados));

    // The refused sheets come back blank; the rest as it went.
    QStringList tabelas;
    ListaTabelasDeclaracao(tabelas);
    const auto comparavel = [&](const QStringList &despejo, bool importado) {
        QStringList linhas;
        for (const QString &linha : despejo) {
            const LinhaDespejo l = Separa(linha, tabelas);
            bool recusada = false;
            for (const FichaRecusada &f : recusadas)
                recusada = recusada || f.Contem(l);
            if (!recusada) {
                linhas.append(teste::ComoNoArquivo(linha));
            } else if (importado) {
                EXPECT_TRUE(EmBranco(l)) << "refused sheet not blank: " << linha.toStdString();
            }
        }
        std::sort(linhas.begin(), linhas.end());
        return linhas;
    };
    const QStringList diferencas =
        teste::DiferencasDespejo(comparavel(r.antes, false), comparavel(r.depois, true));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join('\n').toStdString();

    // Written again, the imported declaration gives the same file, byte for byte but the
    // header's import mark and its own check value. Not when a sheet was refused by design.
    if (!recusadas.isEmpty())
        return;
    teste::GravacaoSemTela dialogo;
    CarregaDeclaracaoPorChave(r.importada);
    teste::DefineRegistrosCorrentes(r.importada);
    ASSERT_TRUE(GravarDisqueteOVN(dialogo));
    ASSERT_NE(ArquivoDeclaracao, r.arquivo);
    const QStringList diferentes = teste::DiferencasRegravado(r.arquivo, ArquivoDeclaracao);
    EXPECT_TRUE(diferentes.isEmpty()) << diferentes.join('\n').toStdString();
    EXPECT_EQ(teste::HeaderDeclaracao(r.arquivo).mid(150, 1), "0");
    EXPECT_EQ(teste::HeaderDeclaracao(ArquivoDeclaracao).mid(150, 1), "1");
}

std::vector<CasoIdaVolta> CasosIdaVolta() {
    std::vector<CasoIdaVolta> casos;
    for (const DeclaracaoForma &forma : teste::DeclaracoesFormas())
        for (const bool vazias : {false, true})
            casos.push_back({forma, vazias});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Formas, IdaVoltaFormas, ::testing::ValuesIn(CasosIdaVolta()),
                         [](const auto &info) {
                             return (info.param.forma.nome +
                                     (info.param.vazias ? "_ListasVazias" : "_ListasCheias"))
                                 .toStdString();
                         });

} // namespace
} // namespace zovi
