#pragma once

#include "support/baseTeste.h"
#include "support/progressoGravado.h"
#include "support/textoLegivel.h"

#include "app/servicosLoja.h"
#include "platform/ambienteMaquina.h"
#include "platform/progresso.h"
#include "shell/lancadorDialogos.h"
#include "store/declaracaoCorrente.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <sys/stat.h>
#include <ostream>

namespace zovi::teste {

// A machine whose answers the test sets; by default every check passes.
class AmbienteFalso : public AmbienteMaquina {
public:
    QHash<int, QString> locais = {
        {ItemLocal::DecimalNumero, ","},       {ItemLocal::MilharNumero, "."},
        {ItemLocal::AgrupamentoNumero, "3;0"}, {ItemLocal::DigitosNumero, "2"},
        {ItemLocal::DecimalMoeda, ","},        {ItemLocal::MilharMoeda, "."},
        {ItemLocal::AgrupamentoMoeda, "3;0"},  {ItemLocal::DigitosMoeda, "2"},
        {ItemLocal::SeparadorData, "/"},       {ItemLocal::FormatoDataCurta, "dd/MM/yyyy"}};
    QStringList fontes = {"Arial", "MS Sans Serif"};
    QStringList fontesConsultadas;
    double largura = 1024;
    Reserva reserva = Reserva::Reservada;
    bool emRede = false;
    QStringList documentosAbertos;
    bool semNavegador = false;

    QString InfoLocal(int item) override { return locais.value(item); }
    bool FonteInstalada(const QString &nome) override {
        fontesConsultadas.append(nome);
        return fontes.contains(nome);
    }
    double LarguraTela() override { return largura; }
    Reserva ReservaInstancia(const QString &) override { return reserva; }
    bool PastaEmRede(const QString &) override { return emRede; }
    bool AbreNoSistema(const QString &texto) override {
        documentosAbertos.append(texto);
        return !semNavegador;
    }
};

// The help folder the builder wrote beside the test database, copied into a program folder.
inline void CopiaAjuda(const QString &pastaPrograma) {
    const QString origem = PastaBaseMontada() + "/ajuda";
    QDirIterator arquivos(origem, QDir::Files, QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        const QString arquivo = arquivos.next();
        const QString destino = pastaPrograma + "/ajuda/" + QDir(origem).relativeFilePath(arquivo);
        QDir().mkpath(QFileInfo(destino).path());
        QFile::copy(arquivo, destino);
    }
}

// Records every dialog and routine the shell runs; each can be given what the real one does.
class LancadorGravador : public LancadorDialogos {
public:
    QStringList chamadas;
    QHash<QString, std::function<void()>> acoes;
    QString arquivoTransmissao;
    int pendencias = 0;
    QStringList legendas; // the progress captions seen while verifying

    void frmNova() override { Chama("frmNova"); }
    void frmAbrir_Decla() override { Chama("frmAbrir_Decla"); }
    void frmImportar() override { Chama("frmImportar"); }
    void frmExcluir_Decla() override { Chama("frmExcluir_Decla"); }
    void frmGerar_Decla() override { Chama("frmGerar_Decla"); }
    void frmImprimirRecibo() override { Chama("frmImprimirRecibo"); }
    void frmTolvex() override { Chama("frmTolvex"); }
    void frmImprimir_Decla() override { Chama("frmImprimir_Decla"); }
    void frmMsgImpressao() override { Chama("frmMsgImpressao"); }
    void frmUtil_Backup() override { Chama("frmUtil_Backup"); }
    void frmUtil_Restaurar() override { Chama("frmUtil_Restaurar"); }
    void frmVerifica() override { Chama("frmVerifica"); }
    QString ArquivoConfiguracaoTransmissao() override { return arquivoTransmissao; }
    int VerificaPendencias(Progresso &janela) override {
        Chama("VerificaPendencias");
        janela.DefineLegenda("Verificando pendências da declaração");
        janela.DefineValor(80);
        return pendencias;
    }
    void Atualiza_Ficha_Corrente() override { Chama("Atualiza_Ficha_Corrente"); }
    void Grava_Ficha_Corrente() override { Chama("Grava_Ficha_Corrente"); }
    void EncerraEdicaoLista(QWidget *) override { Chama("EncerraEdicaoLista"); }

private:
    void Chama(const QString &nome) {
        chamadas.append(nome);
        if (acoes.contains(nome))
            acoes[nome]();
    }
};

// The store, recording what the load asks of it.
class LojaGravadora : public ServicosLoja {
public:
    QStringList chamadas;
    void RecuperaOperacoesInterrompidas() override {
        chamadas.append("Recupera");
        ServicosLoja::RecuperaOperacoesInterrompidas();
    }
    void CarregaDicionarios() override {
        chamadas.append("Dicionarios");
        ServicosLoja::CarregaDicionarios();
    }
};

} // namespace zovi::teste

#include "app/frmMDIZovi.h"
#include "shell/ajuda.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/windows/frmAjuda.h"
#include "shell/windows/qtJanelasFichas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"

#include <QSqlQuery>
#include <QTreeWidget>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace zovi::teste {

// A main window loaded over a fresh program folder, with the recording launcher, the store's
// record in memory and the scripted box.
class TesteJanelaPrincipal : public TesteComCaixa {
protected:
    void SetUp() override {
        TesteComCaixa::SetUp();
        CopiaAjuda(pasta.Caminho());
        DiretorioPrograma = pasta.Caminho();
        ArquivoAjuda = CaminhoAjuda(DiretorioPrograma);
        MontaCredenciaisBanco();
        DefineLancador(&lancador);
        DefineServicosLoja(&loja);
        DefineAmbienteMaquina(&ambiente);
        FichaCorrente.clear();
        ContextoAjudaFicha = 0;
        LimpaDeclaracaoEEstabelecimento();
        SeqEntSai39 = SeqEntSai41 = SeqEmpresaCorrente = 0;
        NoPastaCorrente = PastaCorrente = NoAnterior = PastaLembrada = 0;
        NoLembrado.clear();
        GrupoExpandido.clear();
        CliqueNoPendente = false;
        for (QString *modo :
             {&ModoIPI28, &ModoIPI29, &ModoRET, &ModoTC, &ModoLE, &ModoBE, &ModoSO, &ModoDS})
            modo->clear();
        AbrirConfirmado = DeclaracaoCriada = GravarPelaBarra = false;
        MontagemOculta = VerificandoPendencias = false;
    }
    void TearDown() override {
        for (const auto &nome : janelasRegistradas)
            RegistraJanelaFicha(nome, {});
        delete janela.data();
        delete JanelaAjuda();
        FechaBancoPrincipal();
        DefineAmbienteMaquina(nullptr);
        DefineServicosLoja(nullptr);
        DefineLancador(nullptr);
        LimpaDeclaracaoEEstabelecimento();
        ModoPrograma = ModoMenu;
        QDir::setCurrent(QDir::tempPath());
        TesteComCaixa::TearDown();
    }

    // Stores declarations before the window loads: listed ones and one left half-done.
    void GravaDeclaracoes(int listadas, int inacabadas = 0) {
        AbreBancoPrincipal();
        for (int i = 0; i < listadas + inacabadas; ++i)
            Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) "
                    "VALUES ('11222333000181', ?, 0)",
                    {i < listadas ? 0 : 1});
        FechaBancoPrincipal();
    }
    MDIZovi *Carrega() {
        janela = new MDIZovi;
        janela->Form_Load();
        return janela;
    }
    // A declaration opened through the open command, on its first sheet.
    void AbreDeclaracao(const TypeDeclaracao &declaracao) {
        lancador.acoes["frmAbrir_Decla"] = [declaracao] {
            RegDeclaracao = declaracao;
            AbrirConfirmado = true;
        };
        janela->mnuAbrir_Decla_Click();
        lancador.acoes.remove("frmAbrir_Decla");
        AbrirConfirmado = false;
        lancador.chamadas.clear();
    }
    // The sheet whose window is open: the placeholder names it.
    QString FichaAberta() const {
        const QWidget *ficha = janela->JanelaFicha();
        return ficha ? ficha->property("ficha").toString() : QString();
    }
    // The window of that name is built by the test until the test ends.
    void RegistraJanela(const QString &nome, CriadorJanelaFicha criador) {
        RegistraJanelaFicha(nome, std::move(criador));
        janelasRegistradas.append(nome);
    }
    // The folder and the entry of a sheet in the tree, {-1, 0} when the tree lacks it.
    std::pair<int, int> PosicaoFicha(const QString &ficha) const {
        for (int f = 0; f <= UltimaPasta; ++f)
            for (int e = 1; e <= aPastas[f].QtdEntradas; ++e)
                if (aNosPasta[f].Ficha[e] == ficha)
                    return {f, e};
        return {-1, 0};
    }
    // Opens the sheet's folder and clicks the sheet's node, as the user does.
    void AbreFichaPelaArvore(const QString &ficha) {
        const auto [pasta, entrada] = PosicaoFicha(ficha);
        ASSERT_GE(pasta, 0) << ficha.toStdString();
        janela->AbrePasta(pasta);
        QTreeWidgetItem *no = janela->No(pasta, aNosPasta[pasta].IndiceNo[entrada]);
        ASSERT_TRUE(no) << ficha.toStdString();
        ClicaNo(pasta, no);
    }
    // What a click on a node runs.
    void ClicaNo(int pasta, QTreeWidgetItem *no) {
        janela->trvForms(pasta)->setCurrentItem(no);
        emit janela->trvForms(pasta)->itemClicked(no, 0);
    }

    PastaProgramaTemporaria pasta;
    LancadorGravador lancador;
    LojaGravadora loja;
    AmbienteFalso ambiente;
    QPointer<MDIZovi> janela;
    QStringList janelasRegistradas;
};

// Acts on the next modal window as soon as it is up (the code under test runs it with exec()).
inline void QuandoModal(std::function<void(QWidget *)> acao) {
    auto *espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, acao] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            espera->stop();
            espera->deleteLater();
            acao(modal);
        }
    });
    espera->start();
}

// A declaration of the normal situation, January to December, with the given form of taxation
// and qualification and no option chosen.
inline TypeDeclaracao Declaracao(qint64 chave, const char *forma, const char *qualificacao = "1") {
    TypeDeclaracao d;
    d.In_Declaracao = chave;
    d.Nu_CNPJ = "11222333000181";
    d.In_Situacao_Declaracao = "0";
    d.In_Evento = "0";
    d.Da_Periodo_Inicial = "0101";
    d.Da_Periodo_Final = "3112";
    d.In_Forma_Tributacao = forma;
    d.In_Forma_Apuracao = "2";
    d.In_Qualificacao_PJ = qualificacao;
    d.In_Tipo_Entidade_Imunes_Isentas = "00";
    d.In_Trimestres_Apuracao_IR_CSLL = "0000";
    d.In_Meses_Real = "000000000000";
    d.In_PisPasepCofinsRegimeCumulativo = "1";
    return d;
}

// Real and arbitrated profit, dealing in auto parts: it has sheets 05A, 09A and 23F.
inline const TypeDeclaracao DeclaracaoSete = [] {
    TypeDeclaracao d = Declaracao(7, "9");
    d.No_Nome_Empresarial = "EMPRESA SETE LTDA";
    d.In_AutoPecas = "1";
    return d;
}();
inline const TypeDeclaracao DeclaracaoNove = [] {
    TypeDeclaracao d = Declaracao(9, "1");
    d.Nu_CNPJ = "99888777000166";
    d.In_Situacao_Declaracao = "1";
    d.No_Nome_Empresarial = "EMPRESA NOVE S/A";
    return d;
}();

// A file's bytes; its inode, which a file put in its place by a rename does not keep.
inline QByteArray Conteudo(const QString &arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline ino_t Inode(const QString &arquivo) {
    struct stat dados {};
    return ::stat(QFile::encodeName(arquivo).constData(), &dados) == 0 ? dados.st_ino : 0;
}

// Leaves free pages in a database file (a table filled and dropped), as deleted declarations
// do: about 3 MB, a share of the file that the start-up compaction takes out.
inline void DeixaPaginasLivres(const QString &arquivo, const QString &conexao = "sobra") {
    {
        ASSERT_TRUE(AbreConexao(conexao, arquivo));
        QSqlQuery q(QSqlDatabase::database(conexao, false));
        ASSERT_TRUE(q.exec("CREATE TABLE Sobra (x)"));
        ASSERT_TRUE(q.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 3000) INSERT INTO Sobra SELECT randomblob(1000) FROM n"));
        ASSERT_TRUE(q.exec("DROP TABLE Sobra"));
        QSqlDatabase::database(conexao, false).close();
    }
    QSqlDatabase::removeDatabase(conexao);
}

} // namespace zovi::teste
