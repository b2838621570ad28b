// Full-disk campaign: every operation that writes, run in a child whose files cannot grow past a
// limit, the limit met at several moments of its run. Each must report the failure with a
// message and leave the files, the database rows and the lists exactly as they were. The session
// also goes on: the room comes back and the user does it again in the same process, which must
// leave the database whole and as one run with room leaves it.
#include "declarations/exclusaoDeclaracoes.h"
#include "declarations/existenciaDeclaracao.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/restauracaoCopia.h"
#include "delivery/transmissaoDeclaracao.h"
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
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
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
#include "support/arquivoFalho.h"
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
#include <QPushButton>
#include <QStorageInfo>
#include <QSqlQuery>
#include <QTest>

#include <cerrno>
#include <algorithm>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <unistd.h>

namespace zovi {
namespace {

const QString CnpjNova = "33000167000101";
const QString Sucesso = "SUCESSO";
constexpr int PrimeiraColunaValor = 2; // the grid's first value column

// The box of a trial: it confirms replacements and gives up at every retry, so that a failure
// ends the operation; it keeps every text shown.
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
    QMap<qint64, QStringList> declaracoes;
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

QMap<qint64, QStringList> Declaracoes() {
    QMap<qint64, QStringList> despejos;
    QSqlQuery q = Executa("SELECT In_Declaracao FROM DECLARACAO ORDER BY In_Declaracao");
    QList<qint64> chaves;
    while (q.next())
        chaves.append(q.value(0).toInt());
    for (const qint64 chave : chaves)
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

// How the database differs from what was expected: the listed declarations and every
// declaration's rows.
QStringList DiferencasBanco(const Retrato &esperado, const Retrato &obtido) {
    QStringList falhas;
    if (obtido.listadas != esperado.listadas)
        falhas << "listed declarations: " + obtido.listadas.join("; ");
    for (auto it = esperado.declaracoes.begin(); it != esperado.declaracoes.end(); ++it)
        if (obtido.declaracoes.value(it.key()) != it.value())
            falhas << QString("declaration %1 changed:\n").arg(it.key()) +
                          teste::DiferencasDespejo(it.value(), obtido.declaracoes.value(it.key()))
                              .mid(0, 5)
                              .join('\n');
    if (obtido.declaracoes.keys() != esperado.declaracoes.keys())
        falhas << "declarations added or removed";
    return falhas;
}

// The database's picture without the declarations' keys, which a failed run may have used up
// (a stopped import commits its work and removes it later): the listed rows without their key,
// the declarations in the order of their rows.
Retrato SemChaves(const Retrato &retrato) {
    Retrato semChaves;
    for (const QString &linha : retrato.listadas)
        semChaves.listadas << linha.section('|', 1);
    QList<QStringList> despejos = retrato.declaracoes.values();
    std::sort(despejos.begin(), despejos.end());
    for (qsizetype i = 0; i < despejos.size(); ++i)
        semChaves.declaracoes[qint64(i)] = despejos[i];
    return semChaves;
}

// A small tmpfs (mounted by root only) at `montagem`, unmounted at the end; a file filling it
// leaves a chosen room.
class SistemaPequeno {
public:
    SistemaPequeno(const QString &montagem, qint64 bytes) : montagem(montagem) {
        QDir().mkpath(montagem);
        montado = QProcess::execute("mount", {"-t", "tmpfs", "-o",
                                              "size=" + QString::number(bytes / 1024 + 1) + "k",
                                              "tmpfs", montagem}) == 0;
    }
    ~SistemaPequeno() {
        FechaBancoPrincipal();
        if (montado)
            QProcess::execute("umount", {montagem});
    }
    bool Montado() const { return montado; }

    // Fills the file system but `deixa` bytes (a multiple of its 4 KiB pages).
    bool Enche(qint64 deixa) {
        QFile enchimento(Enchimento());
        if (!enchimento.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bloco(64 * 1024, 'x');
        while (QStorageInfo(montagem).bytesAvailable() > deixa + bloco.size())
            if (enchimento.write(bloco) != bloco.size())
                return false;
        const qint64 resto = QStorageInfo(montagem).bytesAvailable() - deixa;
        if (resto > 0 && enchimento.write(QByteArray(resto, 'x')) != resto)
            return false;
        return enchimento.flush() && QStorageInfo(montagem).bytesAvailable() <= deixa;
    }
    void Esvazia() { QFile::remove(Enchimento()); }

private:
    QString Enchimento() const { return QDir(montagem).filePath("enchimento"); }

    QString montagem;
    bool montado = false;
};

// Sheet 01 of the declaration printed by the print job into a PDF file (a printing that only
// reads the database).
void ImprimeFicha01(qint64 chave, const QString &pdf) {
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
        qint64 e = 0;
        QString Pasta() const { return raiz.filePath("programa"); }
    };
    static inline std::unique_ptr<Modelo> modelo;

    void PreparaModelo() {
        if (modelo)
            return;
        auto m = std::make_unique<Modelo>();
        m->e = teste::CriaDeclaracaoCheiaImportavelDigitada();
        CarregaDeclaracaoPorChave(m->e);
        teste::DefineRegistrosCorrentes(m->e);
        teste::GravacaoSemTela dialogo(UnidadePrograma);
        ASSERT_TRUE(GravarDisqueteOVN(dialogo));
        double livre = 1e12;
        QtdDeclaracoesSeguranca = 0;
        GravaCopiaSeguranca(QDir(DiretorioPrograma).filePath("copias"), RegistroDeclaracao(m->e),
                            livre, 1);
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

    // The program folder a trial runs in.
    QString Ensaio() const {
        return ensaio.isEmpty() ? QDir(pasta.Caminho()).filePath("ensaio") : ensaio;
    }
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

    // The start of a trial: a fresh copy of the model folder, the declaration open, then the
    // operation's preparation.
    void PreparaEnsaio(const OperacaoDisco &op) {
        FechaBancoPrincipal();
        CopiaArvore(modelo->Pasta(), Ensaio());
        QDir().mkpath(QDir(Ensaio()).filePath("tolvex"));
        lancador.configuracao = QDir(Ensaio()).filePath("tolvex.ini");
        QFile ini(lancador.configuracao);
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Tolvex]\nPath=" + QDir(Ensaio()).filePath("tolvex").toUtf8() +
                      "\nVersao=200601\n");
        ini.close();
        ReabreEnsaio(op);
    }

    // The trial's folder opened again as the program opens it, the declaration open, then the
    // operation's preparation.
    void ReabreEnsaio(const OperacaoDisco &op) {
        teste::AbreBancoNaPasta(Ensaio());
        teste::PreparaMotorPrograma();
        CarregaDeclaracaoPorChave(modelo->e);
        teste::DefineRegistrosCorrentes(modelo->e);
        if (op.prepara)
            op.prepara();
    }

    // What the child tells: the operation's outcome under the limit; with `segue`, its outcome
    // once done again with the limit lifted; then the texts the first run showed.
    struct Relato {
        bool sucesso = false;
        bool seguiu = false;
        QString mensagens;
    };
    static QByteArray RelataNoFilho(const OperacaoDisco &op, bool segue) {
        CaixaDoFilho caixaFilho;
        DefineCaixa(&caixaFilho);
        const bool sucesso = op.executa();
        QStringList mensagens;
        for (const auto &exibida : caixaFilho.exibidas)
            mensagens.append(exibida.texto);
        bool seguiu = false;
        if (segue) {
            teste::LiberaEspaco();
            seguiu = op.executa();
        }
        return (QStringList{sucesso ? Sucesso : "FALHA", seguiu ? Sucesso : "FALHA"} + mensagens)
            .join('\n')
            .toUtf8();
    }
    static Relato LeRelato(const QByteArray &bytes) {
        const QString texto = QString::fromUtf8(bytes);
        return {texto.section('\n', 0, 0) == Sucesso, texto.section('\n', 1, 1) == Sucesso,
                texto.section('\n', 2)};
    }

    // The database as the operation leaves it when it has room: run once in a child without a
    // limit from the trial's start, then read back by a fresh connection.
    Retrato Referencia(const OperacaoDisco &op) {
        PreparaEnsaio(op);
        const teste::ResultadoFilho filho = teste::ExecutaComEspacoLimitado(
            std::numeric_limits<qint64>::max(), [&] { return RelataNoFilho(op, false); });
        const Relato relato = LeRelato(filho.relato);
        EXPECT_TRUE(filho.terminou && filho.codigo == 0 && relato.sucesso)
            << op.nome << " fails with room (" << filho.codigo
            << "): " << QString::fromUtf8(filho.relato).toStdString();
        teste::AbreBancoNaPasta(Ensaio());
        return Fotografa();
    }

    // The checks of a session that went on: a fresh connection finds the database whole and
    // holding exactly what one run with room commits.
    QStringList ConfereSeguimento(const Retrato &referencia) {
        try {
            teste::AbreBancoNaPasta(Ensaio());
        } catch (const FimDoPrograma &) {
            return {"the database no longer opens"};
        }
        QStringList falhas;
        const QStringList integridade = teste::LinhasConsulta("PRAGMA integrity_check");
        if (integridade != QStringList{"ok"})
            falhas << "integrity_check: " + integridade.mid(0, 3).join("; ");
        return falhas + DiferencasBanco(SemChaves(referencia), SemChaves(Fotografa()));
    }

    // A trial of the session going on: the operation fails in the child at the moment's limit,
    // the limit is lifted and the child does it again.
    QStringList EnsaiaSeguimento(const OperacaoDisco &op, const Momento &momento,
                                 const Retrato &referencia) {
        PreparaEnsaio(op);
        const qint64 limite = momento.limite(Medidas());
        const teste::ResultadoFilho filho =
            teste::ExecutaComEspacoLimitado(limite, [&] { return RelataNoFilho(op, true); });
        const Relato relato = LeRelato(filho.relato);
        QStringList falhas;
        if (!filho.terminou || filho.codigo != 0)
            falhas << QString("the child ended with %1: %2")
                          .arg(filho.codigo)
                          .arg(QString::fromUtf8(filho.relato));
        if (relato.sucesso)
            falhas << "reported success under the limit of " + QString::number(limite) + " bytes";
        if (!relato.seguiu)
            falhas << "failed again with the room back";
        falhas += ConfereSeguimento(referencia);
        if (!falhas.isEmpty())
            falhas.prepend("message: " + relato.mensagens);
        return falhas;
    }

    // One trial: the operation in the child at the moment's limit, the child ending there, then
    // the checks. Every fault found, one text each.
    QStringList Ensaia(const OperacaoDisco &op, const Momento &momento) {
        PreparaEnsaio(op);
        const Tamanhos tamanhos = Medidas();
        const Retrato antes = Fotografa();
        const qint64 limite = momento.limite(tamanhos);

        const teste::ResultadoFilho filho =
            teste::ExecutaComEspacoLimitado(limite, [&] { return RelataNoFilho(op, false); });

        QStringList falhas;
        const Relato relato = LeRelato(filho.relato);
        if (!filho.terminou || filho.codigo != 0)
            falhas << QString("the child ended with %1: %2")
                          .arg(filho.codigo)
                          .arg(QString::fromUtf8(filho.relato));
        if (relato.sucesso)
            falhas << "reported success under the limit of " + QString::number(limite) + " bytes";
        if (relato.mensagens.trimmed().isEmpty())
            falhas << "no message";
        else if (op.motivoDoSistema && !relato.mensagens.contains(TextoErroSistema(EFBIG)))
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
        falhas += DiferencasBanco(antes, depois);
        for (auto it = depois.arquivos.begin(); it != depois.arquivos.end(); ++it)
            if (!antes.arquivos.contains(it.key()))
                falhas << "file left: " + it.key();
            else if (it.key() != ArquivoBanco && antes.arquivos[it.key()] != it.value())
                falhas << "file changed: " + it.key();
        for (auto it = antes.arquivos.begin(); it != antes.arquivos.end(); ++it)
            if (!depois.arquivos.contains(it.key()))
                falhas << "file lost: " + it.key();
        if (!falhas.isEmpty())
            falhas.prepend("message: " + relato.mensagens);
        return falhas;
    }

    LancadorCampanha lancador;
    QString ensaio; // when set, the folder trials run in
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
    const qint64 e = modelo->e;
    const QString pastaCopias = QDir(Ensaio()).filePath("copias");
    const QString pdf = QDir(Ensaio()).filePath("declaracao.pdf");
    auto ficha = std::make_shared<QString>();
    auto montagem = std::make_shared<FichaEmMontagem>(); // the sheet built and saved
    auto concluida = std::make_shared<QString>(); // the import's closing notice

    return {
        {"gravação da ficha",
         {PrimeiroByte, diario},
         false,
         [ficha, montagem] {
             // The sheet built and one typed cell changed, as the user leaves it.
             *ficha = teste::FichasDeGrade().value(0);
             FichaCorrente = *ficha;
             Monta_Ficha_Oculta(*montagem, *ficha, ApresentacaoTela);
             for (int j = 0; j < montagem->LinhasFicha.size(); ++j)
                 if (montagem->LinhasFicha[j].item != 0 &&
                     !Linha_E_Protegida(*montagem, j, PrimeiraColunaValor)) {
                     montagem->ArrayGrid(j, PrimeiraColunaValor) = "987.654,32";
                     break;
                 }
         },
         [ficha, montagem] {
             try {
                 Grava_Ficha(*montagem, *ficha);
                 return true;
             } catch (const ErroZovi &erro) {
                 MostraCaixa(erro.Descricao, Caixa::Critico, TituloAplicacao);
                 return false;
             }
         }},
        {"abertura de ficha dependente",
         {PrimeiroByte, diario},
         false,
         [montagem] {
             // Sheet 06A saved with a typed cell changed: the sheets built from it are marked.
             aFichaAlterada.Limpa();
             FichaCorrente = "06A";
             Monta_Ficha_Oculta(*montagem, "06A", ApresentacaoTela);
             for (int j = 0; j < montagem->LinhasFicha.size(); ++j)
                 if (montagem->LinhasFicha[j].item != 0 &&
                     !Linha_E_Protegida(*montagem, j, PrimeiraColunaValor)) {
                     montagem->ArrayGrid(j, PrimeiraColunaValor) = "987.654,32";
                     break;
                 }
             Grava_Ficha(*montagem, "06A");
         },
         [] {
             // Opening sheet 09A rebuilds and saves the marked sheets it is built from.
             FichaCorrente = "09A";
             try {
                 ReconstroiFichasMarcadas(FichaCorrente);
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
             GravaCopiaSeguranca(pastaCopias, RegistroDeclaracao(e), livre, 1);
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
         [concluida] { *concluida = MontaTextoMensagem(TextoMensagem("900005")); },
         [this, concluida] {
             const QFileInfo arquivo(ArquivoDeclaracao());
             DefinePainelImportacao(nullptr);
             DialogoImportacao dialogo([](qint64) {});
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
             const qsizetype exibidas = caixa->exibidas.size();
             ImprimeFicha01(e, pdf);
             return caixa->exibidas.size() == exibidas;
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
        const Retrato referencia = Referencia(op);
        QStringList colunas;
        for (const Momento &momento : op.momentos) {
            const QStringList falhas = Ensaia(op, momento);
            EXPECT_TRUE(falhas.isEmpty()) << op.nome << " / " << momento.nome << ":\n"
                                          << falhas.join('\n').toStdString();
            const QStringList seguimento = EnsaiaSeguimento(op, momento, referencia);
            EXPECT_TRUE(seguimento.isEmpty())
                << op.nome << " / " << momento.nome << ", the session going on:\n"
                << seguimento.join('\n').toStdString();
            colunas << QString::fromUtf8(momento.nome) + (falhas.isEmpty() ? ": ok" : ": FALHOU") +
                           (seguimento.isEmpty() ? ", segue ok" : ", segue FALHOU");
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
    qint64 total = 0;
    for (const QByteArray &bytes : Arquivos(modelo->Pasta()))
        total += bytes.size() + 4096;
    SistemaPequeno sistema(montagem, total + 1024 * 1024);
    if (!sistema.Montado())
        GTEST_SKIP() << "no tmpfs could be mounted";

    const QString programa = QDir(montagem).filePath("programa");
    CopiaArvore(modelo->Pasta(), programa);
    teste::AbreBancoNaPasta(programa);
    teste::PreparaMotorPrograma();
    CarregaDeclaracaoPorChave(modelo->e);
    teste::DefineRegistrosCorrentes(modelo->e);
    const QMap<QString, QByteArray> antes = Arquivos(programa);
    // What is left free is less than half of the declaration file.
    QDirIterator dec(programa, {"*.dec"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(dec.hasNext());
    ASSERT_TRUE(sistema.Enche(QFileInfo(dec.next()).size() / 2 / 4096 * 4096));

    CaixaDoFilho caixaCheio;
    DefineCaixa(&caixaCheio);
    teste::GravacaoSemTela dialogo(UnidadePrograma);
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    double livre = 1e12;
    QtdDeclaracoesSeguranca = 0;
    GravaCopiaSeguranca(QDir(programa).filePath("copias"), RegistroDeclaracao(modelo->e), livre, 1);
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

// The session goes on on a file system really full: each writer of the database meets it inside
// its transaction with several amounts of room left (a tmpfs, mounted by root only), the one
// connection reports the failure, the room comes back and the user does it again. A fresh
// connection then finds the database whole and holding exactly what one run with room commits.
TEST_F(DiscoCheio, SessaoSegueDepoisDoSistemaDeArquivosCheio) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    PreparaModelo();
    ASSERT_TRUE(modelo);
    FechaBancoPrincipal();
    const QString montagem = QDir(pasta.Caminho()).filePath("pequeno");
    qint64 total = 0;
    for (const QByteArray &bytes : Arquivos(modelo->Pasta()))
        total += bytes.size() + 4096;
    SistemaPequeno sistema(montagem, total + 16 * 1024 * 1024);
    if (!sistema.Montado())
        GTEST_SKIP() << "no tmpfs could be mounted";
    ensaio = QDir(montagem).filePath("programa");

    const QList<qint64> folgas{0, 8 * 1024, 64 * 1024, 160 * 1024, 512 * 1024};
    QStringList tabela;
    for (const OperacaoDisco &op : Operacoes()) {
        if (op.motivoDoSistema)
            continue; // a writer of files
        const Retrato referencia = Referencia(op);
        QStringList colunas;
        int cheias = 0;
        for (const qint64 folga : folgas) {
            const QString nome = QString("%1 KB").arg(folga / 1024);
            PreparaEnsaio(op);
            ASSERT_TRUE(sistema.Enche(folga));
            CaixaDoFilho caixaCheio;
            DefineCaixa(&caixaCheio);
            const bool sucesso = op.executa();
            sistema.Esvazia();
            if (sucesso) {
                DefineCaixa(&caixa);
                colunas << nome + ": coube";
                continue;
            }
            ++cheias;
            QStringList falhas;
            if (caixaCheio.exibidas.isEmpty())
                falhas << "no message";
            if (!op.executa())
                falhas << "failed again with the room back";
            DefineCaixa(&caixa);
            falhas += ConfereSeguimento(referencia);
            EXPECT_TRUE(falhas.isEmpty()) << op.nome << " / " << nome.toStdString() << ":\n"
                                          << falhas.join('\n').toStdString();
            colunas << nome + (falhas.isEmpty() ? ": ok" : ": FALHOU");
        }
        EXPECT_GT(cheias, 0) << op.nome << " never met the full file system";
        tabela << QString::fromUtf8(op.nome) + " | " + colunas.join(" | ");
    }
    std::cout << tabela.join('\n').toStdString() << std::endl;
}

// SQLite's own way of testing I/O errors: the n-th write, sync, truncate or delete of the database
// or its journal fails, for every n the operation reaches, with an I/O error and with a full disk.
// Right after the failure a second connection must find the database exactly as before the
// operation, or, only where success was reported, as after it; the session then goes on (the user
// does it again), and the database closes whole, holding exactly what one run without failures
// commits. On a lost disk every operation from the n-th on fails, SQLite's rollback too, so that
// nothing reads any more: the operation, run from a click as a window runs it, still shows a box
// and nothing leaves the handler; the database is looked at once the disk is back and the program
// has opened it again as a start does. One test per operation and kind of failure, so that they
// run side by side.
struct CasoFalha {
    const char *operacao;
    teste::TipoFalha tipo;
    const char *nome;
};

void PrintTo(const CasoFalha &caso, std::ostream *saida) {
    *saida << caso.nome;
}

class FalhaInjetada : public DiscoCheio, public ::testing::WithParamInterface<CasoFalha> {
protected:
    // The operation as a window's handler runs it: from a click on a button, which the
    // application delivers. An exception that leaves the handler is thrown on.
    static bool ExecutaPorClique(const OperacaoDisco &op) {
        QPushButton botao;
        std::optional<bool> sucesso;
        QObject::connect(&botao, &QPushButton::clicked, [&] { sucesso = op.executa(); });
        QTest::mouseClick(&botao, Qt::LeftButton);
        return sucesso.value_or(false);
    }
};

TEST_P(FalhaInjetada, DeixaOBancoComoAntesOuComoDepois) {
    PreparaModelo();
    ASSERT_TRUE(modelo);
    FechaBancoPrincipal();
    // Trials in memory when it can: the syncs of a disk would make every trial slow.
    QTemporaryDir memoria(QDir("/dev/shm").exists() ? "/dev/shm/zovi-falha-XXXXXX" : QString());
    ASSERT_TRUE(memoria.isValid());
    ensaio = memoria.filePath("programa");
    teste::ArquivoFalho falho; // the program's connections open through it from now on
    const QString banco = QDir(Ensaio()).filePath(ArquivoBanco);
    const QList<OperacaoDisco> operacoes = Operacoes();
    const auto op = std::find_if(operacoes.begin(), operacoes.end(), [](const OperacaoDisco &o) {
        return QString::fromUtf8(o.nome) == QString::fromUtf8(GetParam().operacao);
    });
    ASSERT_NE(op, operacoes.end());

    CaixaDoFilho caixaEnsaio;
    DefineCaixa(&caixaEnsaio);
    PreparaEnsaio(*op);
    const QMap<QString, QByteArray> antes = teste::DigestoTabelas(banco);
    falho.Conta();
    ASSERT_TRUE(op->executa()) << op->nome << " fails without faults";
    const int operacoesArquivo = falho.Contadas();
    FechaBancoPrincipal();
    const QMap<QString, QByteArray> depois = teste::DigestoTabelas(banco);
    ASSERT_NE(antes, depois) << op->nome << " wrote nothing";
    DefineCaixa(&caixa);

    const bool discoPerdido = GetParam().tipo == teste::TipoFalha::DiscoPerdido;
    QStringList falhas;
    int sucessos = 0;
    for (int n = 1; n <= operacoesArquivo; ++n) {
        CaixaDoFilho caixaFalha;
        DefineCaixa(&caixaFalha);
        PreparaEnsaio(*op);
        falho.Arma(n, GetParam().tipo);
        QString escapou;
        bool sucesso = false;
        try {
            sucesso = discoPerdido ? ExecutaPorClique(*op) : op->executa();
        } catch (const std::exception &erro) {
            escapou = QString::fromUtf8(erro.what());
        }
        falho.Desarma();
        sucessos += sucesso;
        const QString ensaio = QString("n=%1 (%2)").arg(n).arg(sucesso ? "ok" : "falha");
        if (!escapou.isEmpty())
            falhas << ensaio + ": the operation threw " + escapou;
        if (discoPerdido) {
            // The disk is back: the program ends and its next start opens the database and
            // finishes or undoes what was left marked.
            FechaBancoPrincipal();
            teste::AbreBancoNaPasta(Ensaio());
            RecuperaOperacoesInterrompidas();
            FechaBancoPrincipal();
        }
        // Right after the failure, before anything is done again.
        const QMap<QString, QByteArray> agora = teste::DigestoTabelas(banco);
        if (agora != (sucesso ? depois : antes))
            falhas << ensaio + ": " + teste::TabelasDiferentes(sucesso ? depois : antes, agora);
        if (!sucesso && escapou.isEmpty() && caixaFalha.exibidas.isEmpty())
            falhas << ensaio + ": no message";
        // The session goes on.
        if (discoPerdido)
            ReabreEnsaio(*op);
        if (!sucesso && !op->executa())
            falhas << ensaio + ": failed again";
        FechaBancoPrincipal();
        DefineCaixa(&caixa);
        const QString integridade = teste::IntegridadeArquivo(banco);
        if (integridade != "ok")
            falhas << ensaio + ": integrity_check " + integridade;
        const QMap<QString, QByteArray> fim = teste::DigestoTabelas(banco);
        if (fim != depois)
            falhas << ensaio + ", at the end: " + teste::TabelasDiferentes(depois, fim);
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " faults in " << operacoesArquivo
                                  << " trials:\n"
                                  << falhas.mid(0, 12).join('\n').toStdString();
    std::cout << op->nome << " / " << GetParam().nome << ": " << operacoesArquivo
              << " file operations, " << sucessos << " reported saved, " << falhas.size()
              << " faults" << std::endl;
}

const CasoFalha CasosFalha[] = {
    {"gravação da ficha", teste::TipoFalha::EntradaSaida, "GravacaoFicha_ES"},
    {"gravação da ficha", teste::TipoFalha::DiscoCheio, "GravacaoFicha_Cheio"},
    {"abertura de ficha dependente", teste::TipoFalha::EntradaSaida, "AberturaDependente_ES"},
    {"abertura de ficha dependente", teste::TipoFalha::DiscoCheio, "AberturaDependente_Cheio"},
    {"criação de declaração", teste::TipoFalha::EntradaSaida, "Criacao_ES"},
    {"criação de declaração", teste::TipoFalha::DiscoCheio, "Criacao_Cheio"},
    {"recálculo da declaração", teste::TipoFalha::EntradaSaida, "Recalculo_ES"},
    {"recálculo da declaração", teste::TipoFalha::DiscoCheio, "Recalculo_Cheio"},
    {"importação", teste::TipoFalha::EntradaSaida, "Importacao_ES"},
    {"importação", teste::TipoFalha::DiscoCheio, "Importacao_Cheio"},
    {"recuperação de cópia", teste::TipoFalha::EntradaSaida, "Recuperacao_ES"},
    {"recuperação de cópia", teste::TipoFalha::DiscoCheio, "Recuperacao_Cheio"},
    {"criação de declaração", teste::TipoFalha::DiscoPerdido, "Criacao_DiscoPerdido"},
    {"importação", teste::TipoFalha::DiscoPerdido, "Importacao_DiscoPerdido"},
};
INSTANTIATE_TEST_SUITE_P(Operacoes, FalhaInjetada, ::testing::ValuesIn(CasosFalha),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
} // namespace zovi
