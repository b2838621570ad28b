#pragma once

#include "support/baseTeste.h"

#include "platform/ambienteMaquina.h"
#include "platform/progresso.h"
#include "shell/lancadorDialogos.h"
#include "shell/servicosLoja.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <ostream>

// Readable texts in the failures of the shell's tests.
inline void PrintTo(const QString &texto, std::ostream *saida) {
    *saida << '"' << texto.toStdString() << '"';
}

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
    bool outraInstancia = false;
    bool emRede = false;
    QStringList documentosAbertos;

    QString InfoLocal(int item) override { return locais.value(item); }
    bool FonteInstalada(const QString &nome) override {
        fontesConsultadas.append(nome);
        return fontes.contains(nome);
    }
    double LarguraTela() override { return largura; }
    bool ReservaInstancia(const QString &) override { return !outraInstancia; }
    bool PastaEmRede(const QString &) override { return emRede; }
    bool AbreNoSistema(const QString &texto) override {
        documentosAbertos.append(texto);
        return true;
    }
};

// The help pages of data/help copied into a program folder, as the build copies them.
inline void CopiaAjuda(const QString &pastaPrograma) {
    const QDir origem(QString(ZOVI_DATA_DIR) + "/help");
    QDir(pastaPrograma).mkpath("ajuda");
    for (const auto &arquivo : origem.entryList(QDir::Files))
        QFile::copy(origem.filePath(arquivo), pastaPrograma + "/ajuda/" + arquivo);
}

// Records every dialog and routine the shell runs; each can be given what the real one does.
class LancadorGravador : public LancadorDialogos {
public:
    QStringList chamadas;
    QHash<QString, std::function<void()>> acoes;
    QString arquivoTransmissao;
    int pendencias = 0;
    QStringList legendas; // the progress captions seen while verifying
    // The window opened for a sheet: a plain widget named after the sheet.
    std::function<QWidget *(const QString &)> janelaFicha = [](const QString &ficha) {
        auto *janela = new QWidget;
        janela->setObjectName("frmFicha" + ficha);
        janela->setProperty("ficha", ficha);
        return janela;
    };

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
    QWidget *AbreJanelaFicha(const QString &ficha) override {
        Chama("AbreJanelaFicha " + ficha);
        return janelaFicha(ficha);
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

// The store's record in memory, counting what the load asks of the store.
class LojaGravadora : public ServicosLojaMemoria {
public:
    QStringList chamadas;
    void RecuperaOperacoesInterrompidas() override { chamadas.append("Recupera"); }
    void CarregaDicionarios() override { chamadas.append("Dicionarios"); }
};

} // namespace zovi::teste

#include "shell/ajuda.h"
#include "shell/estadoComandos.h"
#include "shell/estadoPrograma.h"
#include "shell/frmAjuda.h"
#include "shell/frmMDIZovi.h"
#include "store/bancoDados.h"
#include "store/consulta.h"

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
        for (QString *modo :
             {&ModoIPI28, &ModoIPI29, &ModoRET, &ModoTC, &ModoLE, &ModoBE, &ModoSO, &ModoDS})
            modo->clear();
        AbrirConfirmado = DeclaracaoCriada = GravarPelaBarra = false;
        MontagemOculta = VerificandoPendencias = false;
    }
    void TearDown() override {
        delete janela.data();
        delete JanelaAjuda();
        FechaBancoPrincipal();
        DefineAmbienteMaquina(nullptr);
        DefineServicosLoja(nullptr);
        DefineLancador(nullptr);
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
    void AbreDeclaracao(const ResumoDeclaracao &declaracao) {
        lancador.acoes["frmAbrir_Decla"] = [this, declaracao] {
            loja.CarregaDeclaracaoCorrente(declaracao);
            AbrirConfirmado = true;
        };
        janela->mnuAbrir_Decla_Click();
        lancador.acoes.remove("frmAbrir_Decla");
        AbrirConfirmado = false;
        lancador.chamadas.clear();
    }
    QString FichaAberta() const {
        const QWidget *ficha = janela->JanelaFicha();
        return ficha ? ficha->property("ficha").toString() : QString();
    }

    PastaProgramaTemporaria pasta;
    LancadorGravador lancador;
    LojaGravadora loja;
    AmbienteFalso ambiente;
    QPointer<MDIZovi> janela;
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

inline const ResumoDeclaracao DeclaracaoSete{7, "11222333000181", "0", "EMPRESA SETE LTDA"};
inline const ResumoDeclaracao DeclaracaoNove{9, "99888777000166", "1", "EMPRESA NOVE S/A"};

} // namespace zovi::teste
