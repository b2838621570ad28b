// Full-disk campaign: every operation that writes, run in a child whose files cannot grow past a
// limit, the limit met at several moments of its run. Each must report the failure with a
// message and leave the files, the database rows and the lists exactly as they were.
#include "declarations/exclusaoDeclaracoes.h"
#include "declarations/existenciaDeclaracao.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/restauracaoCopia.h"
#include "delivery/transmissaoDeclaracao.h"
#include "fileformat/estadoLeitura.h"
#include "import/dialogoImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "platform/escritaSegura.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "platform/unidades.h"
#include "printing/jobs/execucaoImpressao.h"
#include "printing/paginaFicha.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "sheets/engine/registrosFicha.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/lancadorDialogos.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "store/mensagens.h"
#include "store/periodosDeclaracao.h"
#include "store/recuperacao.h"
#include "store/regNova.h"
#include "store/tabelasDeclaracao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/despejoDeclaracao.h"
#include "support/espacoLimitado.h"
#include "support/gravacaoSemTela.h"
#include "support/novaDeclaracaoTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QSqlQuery>

#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace zovi {
namespace {

const QString CnpjNova = "33000167000101";
const QString Sucesso = "SUCESSO";
constexpr int PrimeiraColunaValor = 2; // the grid's first value column

// The box of the child: it confirms replacements and gives up at every retry, so that a
// failure ends the operation; it keeps every text shown.
class CaixaDoFilho : public CaixaRoteirizada {
public:
    int Mostra(const QString &texto, int estilo, const QString &titulo) override {
        exibidas.append({texto, estilo, titulo});
        if ((estilo & 7) == Caixa::RepeteCancela || (estilo & 7) == Caixa::OkCancela)
            return Caixa::RespCancela;
        return PrimeiroBotao(estilo);
    }
};

class LancadorCampanha : public LancadorVazio {
public:
    QString configuracao;
    QString ArquivoConfiguracaoTransmissao() override { return configuracao; }
};

// The sizes a trial starts from, by which the moments are placed.
struct Tamanhos {
    qint64 banco = 0;      // the database file
    qint64 declaracao = 0; // the declaration file written before (the new one is as long)
    qint64 copia = 0;      // the backup written before
    qint64 pdf = 0;        // the PDF printed before
    qint64 grupo = 0;      // the workgroup file
    qint64 recibo = 0;     // the receipt of a transmission
};

struct Momento {
    const char *nome;
    std::function<qint64(const Tamanhos &)> limite;
};

struct OperacaoDisco {
    const char *nome;
    QList<Momento> momentos;
    // A file writer: its message gives the system's reason.
    bool motivoDoSistema;
    // In the parent, before the child: what the operation starts from.
    std::function<void()> prepara;
    // In the child: true when the operation reports success.
    std::function<bool()> executa;
};

// The whole state a trial must leave unchanged: every file under the program folder by its
// bytes, the listed declarations and every declaration's rows.
struct Retrato {
    QMap<QString, QByteArray> arquivos;
    QStringList listadas;
    QMap<qint32, QStringList> declaracoes;
};

QByteArray Le(const QString &caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

QMap<QString, QByteArray> Arquivos(const QString &pasta) {
    QMap<QString, QByteArray> arquivos;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        arquivos[QDir(pasta).relativeFilePath(caminho)] = Le(caminho);
    }
    return arquivos;
}

QStringList Listadas() {
    return teste::LinhasConsulta(
        "SELECT In_Declaracao, Nu_CNPJ, No_Nome_Empresarial FROM DECLARACAO WHERE "
        "In_Operacao = 0 AND In_Decla_Excluida = 0 ORDER BY In_Declaracao");
}

QMap<qint32, QStringList> Declaracoes() {
    QMap<qint32, QStringList> despejos;
    QSqlQuery q = Executa("SELECT In_Declaracao FROM DECLARACAO ORDER BY In_Declaracao");
    QList<qint32> chaves;
    while (q.next())
        chaves.append(q.value(0).toInt());
    for (const qint32 chave : chaves)
        despejos[chave] = teste::DespejoDeclaracao(chave);
    return despejos;
}

void CopiaArvore(const QString &origem, const QString &destino) {
    QDir(destino).removeRecursively();
    QDirIterator it(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = QDir(destino).filePath(QDir(origem).relativeFilePath(arquivo));
        QDir().mkpath(QFileInfo(alvo).path());
        QFile::copy(arquivo, alvo);
    }
}

// Sheet 01 of the declaration printed by the print job into a PDF file (a printing that only
// reads the database).
void ImprimeFicha01(qint32 chave, const QString &pdf) {
    FormImpressao form;
    ImpressaoFichaCorrente = true;
    FichaCorrente = "01";
    aDeclaracoesImpressao = {chave, 0};
    ExecutaImpressao(form, [pdf] { return std::make_unique<PaginaImpressao>(pdf); });
    ImpressaoFichaCorrente = false;
}

class DiscoCheio : public teste::TesteComBase {
protected:
    static void TearDownTestSuite() { modelo.reset(); }

    void SetUp() override {
        TesteComBase::SetUp();
        teste::PreparaMotorPrograma();
        DefineLancador(&lancador);
    }
    void TearDown() override {
        DefineLancador(nullptr);
        LimpaDeclaracaoCorrente();
        DefineMontagemIndiceFichas({});
        TesteComBase::TearDown();
    }

    // The program folder every trial starts from: the fully filled declaration E with its
    // file, its backup, its PDF and a transmission program without anything delivered.
    struct Modelo {
        QTemporaryDir raiz;
        qint32 e = 0;
        QString Pasta() const { return raiz.filePath("programa"); }
    };
    static inline std::unique_ptr<Modelo> modelo;

    void PreparaModelo() {
        if (modelo)
            return;
        auto m = std::make_unique<Modelo>();
        m->e = teste::CriaDeclaracaoCheiaImportavel();
        CarregaDeclaracaoPorChave(m->e);
        teste::DefineRegistrosCorrentes(m->e);
        teste::GravacaoSemTela dialogo(UnidadePrograma);
        ASSERT_TRUE(GravarDisqueteOVN(dialogo));
        double livre = 1e12;
        QtdDeclaracoesSeguranca = 0;
        GravaCopiaSeguranca(QDir(DiretorioPrograma).filePath("copias"), RegistroDeclaracao(m->e),
                            livre, 0, 1);
        ASSERT_EQ(QtdDeclaracoesSeguranca, 1);
        ImprimeFicha01(m->e, QDir(DiretorioPrograma).filePath("declaracao.pdf"));
        ASSERT_TRUE(QFile::exists(QDir(DiretorioPrograma).filePath("declaracao.pdf")));
        QDir().mkpath(QDir(DiretorioPrograma).filePath("tolvex"));
        // E changes after its file, backup and PDF were made, so that either state shows.
        Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = 'EMPRESA ANTES DA FALHA' WHERE "
                "In_Declaracao = ?",
                {m->e});
        Executa("VACUUM"); // no free pages: a growing database grows its file
        LimpaDeclaracaoEEstabelecimento();
        FechaBancoPrincipal();
        CopiaArvore(DiretorioPrograma, m->Pasta());
        modelo = std::move(m);
    }

    QString Ensaio() const { return QDir(pasta.Caminho()).filePath("ensaio"); }
    QString ArquivoDeclaracao() const {
        QDirIterator it(QDir(Ensaio()).filePath(PastaDeclaracoesGravadas), {"*.dec"}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    Tamanhos Medidas() const {
        Tamanhos t;
        t.banco = QFileInfo(QDir(Ensaio()).filePath(ArquivoBanco)).size();
        t.declaracao = QFileInfo(ArquivoDeclaracao()).size();
        QDirIterator copias(QDir(Ensaio()).filePath("copias"), QDir::Files,
                            QDirIterator::Subdirectories);
        t.copia = copias.hasNext() ? QFileInfo(copias.next()).size() : 0;
        t.pdf = QFileInfo(QDir(Ensaio()).filePath("declaracao.pdf")).size();
        t.grupo = QFileInfo(QDir(Ensaio()).filePath(ArquivoGrupoTrabalho)).size();
        t.recibo = 250;
        return t;
    }

    Retrato Fotografa() const { return {Arquivos(Ensaio()), Listadas(), Declaracoes()}; }

    QList<OperacaoDisco> Operacoes();

    // One trial: a fresh copy of the model folder, the operation's preparation, the operation
    // in the child at the moment's limit, then the checks. Every fault found, one text each.
    QStringList Ensaia(const OperacaoDisco &op, const Momento &momento) {
        FechaBancoPrincipal();
        CopiaArvore(modelo->Pasta(), Ensaio());
        teste::AbreBancoNaPasta(Ensaio());
        teste::PreparaMotorPrograma();
        CarregaDeclaracaoPorChave(modelo->e);
        teste::DefineRegistrosCorrentes(modelo->e);
        QDir().mkpath(QDir(Ensaio()).filePath("tolvex"));
        lancador.configuracao = QDir(Ensaio()).filePath("tolvex.ini");
        QFile ini(lancador.configuracao);
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Tolvex]\nPath=" + QDir(Ensaio()).filePath("tolvex").toUtf8() +
                      "\nVersao=200601\n");
        ini.close();
        if (op.prepara)
            op.prepara();
        const Tamanhos tamanhos = Medidas();
        const Retrato antes = Fotografa();
        const qint64 limite = momento.limite(tamanhos);

        const teste::ResultadoFilho filho = teste::ExecutaComEspacoLimitado(limite, [&] {
            CaixaDoFilho caixaFilho;
            DefineCaixa(&caixaFilho);
            const bool sucesso = op.executa();
            QStringList relato{sucesso ? Sucesso : "FALHA"};
            for (const auto &exibida : caixaFilho.exibidas)
                relato.append(exibida.texto);
            return relato.join('\n').toUtf8();
        });

        QStringList falhas;
        const QString relato = QString::fromUtf8(filho.relato);
        if (!filho.terminou || filho.codigo != 0)
            falhas << QString("the child ended with %1: %2").arg(filho.codigo).arg(relato);
        if (relato.startsWith(Sucesso))
            falhas << "reported success under the limit of " + QString::number(limite) + " bytes";
        if (relato.section('\n', 1).trimmed().isEmpty())
            falhas << "no message";
        else if (op.motivoDoSistema && !relato.contains(TextoErroSistema(EFBIG)))
            falhas << "the message does not give the system's reason";
        // What the program lists right after the failure, before any start-up recovery.
        try {
            teste::AbreBancoNaPasta(Ensaio());
        } catch (const FimDoPrograma &) {
            falhas << "the database no longer opens: " +
                          (caixa.exibidas.isEmpty() ? QString() : caixa.exibidas.last().texto);
            return falhas;
        }
        if (Listadas() != antes.listadas)
            falhas << "listed declarations changed: " + Listadas().join("; ");
        // The next start finishes or undoes what an interrupted operation left marked.
        RecuperaOperacoesInterrompidas();
        const QStringList integridade = teste::LinhasConsulta("PRAGMA integrity_check");
        if (integridade != QStringList{"ok"})
            falhas << "integrity_check: " + integridade.mid(0, 3).join("; ");
        const Retrato depois = Fotografa();
        for (auto it = antes.declaracoes.begin(); it != antes.declaracoes.end(); ++it)
            if (depois.declaracoes.value(it.key()) != it.value())
                falhas << QString("declaration %1 changed:\n").arg(it.key()) +
                              teste::DiferencasDespejo(it.value(),
                                                       depois.declaracoes.value(it.key()))
                                  .mid(0, 5)
                                  .join('\n');
        if (depois.declaracoes.keys() != antes.declaracoes.keys())
            falhas << "declarations added or removed";
        for (auto it = depois.arquivos.begin(); it != depois.arquivos.end(); ++it)
            if (!antes.arquivos.contains(it.key()))
                falhas << "file left: " + it.key();
            else if (it.key() != ArquivoBanco && antes.arquivos[it.key()] != it.value())
                falhas << "file changed: " + it.key();
        for (auto it = antes.arquivos.begin(); it != antes.arquivos.end(); ++it)
            if (!depois.arquivos.contains(it.key()))
                falhas << "file lost: " + it.key();
        if (!falhas.isEmpty())
            falhas.prepend("message: " + relato.section('\n', 1));
        return falhas;
    }

    LancadorCampanha lancador;
};

const Momento PrimeiroByte{"primeiro byte", [](const Tamanhos &) { return qint64(0); }};

QList<OperacaoDisco> DiscoCheio::Operacoes() {
    const auto metade = [](qint64 Tamanhos::*campo) {
        return Momento{"meio do arquivo", [campo](const Tamanhos &t) { return t.*campo / 2; }};
    };
    const auto ultimo = [](qint64 Tamanhos::*campo) {
        return Momento{"último byte", [campo](const Tamanhos &t) { return t.*campo - 1; }};
    };
    const Momento diario{"diário do banco", [](const Tamanhos &) { return qint64(64 * 1024); }};
    const Momento crescimento{"crescimento do banco", [](const Tamanhos &t) { return t.banco; }};
    const Momento crescido{"banco já crescido 32 KB",
                           [](const Tamanhos &t) { return t.banco + 32 * 1024; }};
    const qint32 e = modelo->e;
    const QString pastaCopias = QDir(Ensaio()).filePath("copias");
    const QString pdf = QDir(Ensaio()).filePath("declaracao.pdf");
    auto ficha = std::make_shared<QString>();
    auto concluida = std::make_shared<QString>(); // the import's closing notice

    return {
        {"gravação da ficha",
         {PrimeiroByte, diario},
         false,
         [ficha] {
             // The sheet built and one typed cell changed, as the user leaves it.
             *ficha = teste::FichasDeGrade().value(0);
             FichaCorrente = *ficha;
             Monta_Ficha_Oculta(*ficha, ApresentacaoTela);
             for (int j = 0; j < LinhasFicha.size(); ++j)
                 if (LinhasFicha[j].item != 0 && !Linha_E_Protegida(j, PrimeiraColunaValor)) {
                     ArrayGrid(j, PrimeiraColunaValor) = "987.654,32";
                     break;
                 }
         },
         [ficha] {
             try {
                 Grava_Ficha(*ficha);
                 return true;
             } catch (const ErroZovi &erro) {
                 MostraCaixa(erro.Descricao, Caixa::Critico, TituloAplicacao);
                 return false;
             }
         }},
        {"criação de declaração",
         {PrimeiroByte, diario},
         false,
         [] { teste::PreencheNova(CnpjNova); },
         [] {
             DeclaracaoCriada = false;
             return TestaExistenciaDeclaracao() && DeclaracaoCriada;
         }},
        {"recálculo da declaração",
         {PrimeiroByte, diario},
         false,
         {},
         [] {
             try {
                 Transacao transacao;
                 int gravar = -1;
                 Recalcula_Declaracao(gravar);
                 transacao.Confirma();
                 return true;
             } catch (const ErroZovi &erro) {
                 MostraCaixa(erro.Descricao, Caixa::Critico, TituloAplicacao);
                 return false;
             }
         }},
        {"arquivo da declaração",
         {PrimeiroByte, metade(&Tamanhos::declaracao), ultimo(&Tamanhos::declaracao)},
         true,
         {},
         [] {
             teste::GravacaoSemTela dialogo(UnidadePrograma);
             return GravarDisqueteOVN(dialogo);
         }},
        {"transmissão",
         {Momento{"recibo", [](const Tamanhos &) { return qint64(0); }},
          Momento{"cópia para a fila", [](const Tamanhos &t) { return t.recibo + 10; }},
          ultimo(&Tamanhos::declaracao)},
         true,
         {},
         [this] {
             QString caminho = ArquivoDeclaracao();
             return TransmiteDeclaracao(caminho, "CNPJ");
         }},
        {"cópia de segurança",
         {PrimeiroByte, metade(&Tamanhos::copia), ultimo(&Tamanhos::copia)},
         true,
         {},
         [e, pastaCopias] {
             double livre = 1e12;
             QtdDeclaracoesSeguranca = 0;
             GravaCopiaSeguranca(pastaCopias, RegistroDeclaracao(e), livre, 0, 1);
             return QtdDeclaracoesSeguranca == 1;
         }},
        {"recuperação de cópia",
         {PrimeiroByte, diario, crescimento, crescido},
         false,
         {},
         [pastaCopias] {
             const QList<ItemListaCopia> itens = MontaListaCopias(pastaCopias);
             QtdDeclaracoesSeguranca = 0;
             if (itens.size() == 1)
                 RecuperaCopiaSeguranca(itens[0], 0, 1);
             return QtdDeclaracoesSeguranca == 1;
         }},
        {"importação",
         {PrimeiroByte, crescimento, crescido},
         false,
         [concluida] { *concluida = TextoMensagem("900005"); },
         [this, concluida] {
             const QFileInfo arquivo(ArquivoDeclaracao());
             DefinePainelImportacao(nullptr);
             DialogoImportacao dialogo([](qint32) {});
             dialogo.Importa(arquivo.path(), arquivo.fileName());
             DialogoImportacao::RemoveImportacoesInacabadas();
             const auto &exibidas = static_cast<CaixaRoteirizada &>(CaixaAtual()).exibidas;
             return !exibidas.isEmpty() && exibidas.last().texto == *concluida;
         }},
        {"impressão em PDF",
         {PrimeiroByte, metade(&Tamanhos::pdf), ultimo(&Tamanhos::pdf)},
         true,
         {},
         [e, pdf] {
             auto *caixa = static_cast<CaixaRoteirizada *>(&CaixaAtual());
             ImprimeFicha01(e, pdf);
             return caixa->exibidas.isEmpty();
         }},
        {"arquivo de grupo de trabalho",
         {PrimeiroByte, metade(&Tamanhos::grupo), ultimo(&Tamanhos::grupo)},
         true,
         {},
         [this] {
             QString motivo;
             // The program's own account: a new salt, the same length.
             const bool gravado =
                 GravaArquivoGrupoTrabalho(QDir(Ensaio()).filePath(ArquivoGrupoTrabalho),
                                           LeConfiguracaoConta(Ensaio()), &motivo);
             if (!gravado)
                 MostraCaixa(motivo, Caixa::Critico, TituloAplicacao);
             return gravado;
         }},
    };
}

TEST_F(DiscoCheio, CadaGravacaoFalhaPorInteiroComOMotivo) {
    PreparaModelo();
    ASSERT_TRUE(modelo);
    QStringList tabela;
    for (const OperacaoDisco &op : Operacoes()) {
        QStringList colunas;
        for (const Momento &momento : op.momentos) {
            const QStringList falhas = Ensaia(op, momento);
            EXPECT_TRUE(falhas.isEmpty()) << op.nome << " / " << momento.nome << ":\n"
                                          << falhas.join('\n').toStdString();
            colunas << QString::fromUtf8(momento.nome) + (falhas.isEmpty() ? ": ok" : ": FALHOU");
        }
        tabela << QString::fromUtf8(op.nome) + " | " + colunas.join(" | ");
    }
    std::cout << tabela.join('\n').toStdString() << std::endl;
}

// A file system really full, as the user meets it: a small tmpfs (mounted by root only) holding
// the program folder, with less free space than the new files need. The declaration file and the
// backup fail with the system's reason and the old files stay whole.
TEST_F(DiscoCheio, SistemaDeArquivosCheioMantemArquivoECopia) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    PreparaModelo();
    ASSERT_TRUE(modelo);
    FechaBancoPrincipal();
    const QString montagem = QDir(pasta.Caminho()).filePath("pequeno");
    QDir().mkpath(montagem);
    qint64 total = 0;
    for (const QByteArray &bytes : Arquivos(modelo->Pasta()))
        total += bytes.size() + 4096;
    const QString tamanho = QString::number(total / 1024 + 1024) + "k";
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + tamanho, "tmpfs", montagem}) !=
        0)
        GTEST_SKIP() << "no tmpfs could be mounted";
    struct Desmonta {
        QString montagem;
        ~Desmonta() {
            FechaBancoPrincipal();
            QProcess::execute("umount", {montagem});
        }
    } desmonta{montagem};

    const QString programa = QDir(montagem).filePath("programa");
    CopiaArvore(modelo->Pasta(), programa);
    teste::AbreBancoNaPasta(programa);
    teste::PreparaMotorPrograma();
    CarregaDeclaracaoPorChave(modelo->e);
    teste::DefineRegistrosCorrentes(modelo->e);
    const QMap<QString, QByteArray> antes = Arquivos(programa);
    {
        // What is left free is less than half of the declaration file.
        QFile enchimento(QDir(montagem).filePath("enchimento"));
        ASSERT_TRUE(enchimento.open(QIODevice::WriteOnly));
        QDirIterator dec(programa, {"*.dec"}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(dec.hasNext());
        const qint64 deixa = QFileInfo(dec.next()).size() / 2;
        const QByteArray bloco(64 * 1024, 'x');
        while (QStorageInfo(montagem).bytesAvailable() > deixa + bloco.size())
            ASSERT_EQ(enchimento.write(bloco), bloco.size());
        enchimento.write(QByteArray(QStorageInfo(montagem).bytesAvailable() - deixa, 'x'));
        ASSERT_TRUE(enchimento.flush());
    }

    CaixaDoFilho caixaCheio;
    DefineCaixa(&caixaCheio);
    teste::GravacaoSemTela dialogo(UnidadePrograma);
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    double livre = 1e12;
    QtdDeclaracoesSeguranca = 0;
    GravaCopiaSeguranca(QDir(programa).filePath("copias"), RegistroDeclaracao(modelo->e), livre, 0,
                        1);
    EXPECT_EQ(QtdDeclaracoesSeguranca, 0);
    DefineCaixa(&caixa);

    QStringList textos;
    for (const auto &exibida : caixaCheio.exibidas)
        textos << exibida.texto;
    EXPECT_EQ(textos.filter(TextoErroSistema(ENOSPC)).size(), 2) << textos.join('\n').toStdString();
    EXPECT_TRUE(textos.filter("com sucesso").isEmpty());
    const QMap<QString, QByteArray> depois = Arquivos(programa);
    EXPECT_EQ(depois.keys(), antes.keys());
    for (auto it = antes.begin(); it != antes.end(); ++it)
        if (it.key() != ArquivoBanco)
            EXPECT_EQ(depois.value(it.key()), it.value()) << it.key().toStdString();
}

} // namespace
} // namespace zovi
