/*
 * Runs the certificates command, which downloads the cluster certificate as PEM or JKS and writes
 * it to a file. Run checks the format and asks targetPath for a destination. It then downloads and
 * only afterwards writes, reporting each failure through the UI and stopping there. targetPath
 * resolves the given or default file name to an absolute path, creates missing parent directories
 * for a named file, refuses directories and asks before replacing an existing regular file unless
 * --force was given. overwriteConfirmed runs that yes-or-no prompt.
 */
#include "plugin/commands/certificates/certificates.h"

#include <string>

#include "plugin/commands/certificates/output_file.h"
#include "plugin/commands/definition.h"
#include "plugin/commands/skeleton.h"
#include "plugin/commands/utils/trace.h"
#include "plugin/i18n/i18n.h"
#include "plugin/ovlog/ovlog.h"
#include "sdk/text/text.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

}  // namespace

sdk::cli::CommandDefinition GetCertificatesCommand(std::string_view ns, std::string_view cliName) {
  // The command is offered in private mode only.
  return NewCommand("certificates", ns, cliName, "CERTS_DESCRIPTION", "CERTS_USAGE",
                    Offered::PrivateOnly,
                    {
                        TextFlag("format", "CERTS_ARG_FORMAT"),
                        TextFlag("file", "CERTS_ARG_FILE"),
                        SwitchFlag("force", "CERTS_ARG_OVERWRITE"),
                        TraceFlag(),
                    });
}

void Certificates::Run(const sdk::cli::CommandLine& cli) {
  SetUpTrace(cli, settings_, "certificates", {"format", "trace"});
  // The check is exact, so "PEM" or "JKS" in capitals fail as usage errors.
  if (settings_.Format != "pem" && settings_.Format != "jks") {
    return ui_.FailedUsage(T("CERTS_FORMAT_INVALID_ERROR"));
  }
  auto path = targetPath();
  // targetPath has already reported why there is no path, so Run only stops.
  if (!path) return;
  ovlog::Infof("Trace - Writing the certificate to %s", path->string());

  // Downloaded first and written only afterwards, so a failed download never touches a file.
  auto certificate = api_.GetCertificate(settings_.Format);
  if (!certificate) {
    ovlog::Errorf("Error %s", certificate.error().message);
    if (certificate.error().code == "404") {  // an admin API without certificate download
      return ui_.Failed(T("COMMAND_NOT_SUPPORTED", {{"CommandName", "certificates"}}));
    }
    return FailedRequest(ui_, certificate.error());
  }
  const Params file = {{"Filename", path->string()}};
  if (auto failure = WriteOutputFile(*path, *certificate)) {
    // A permission failure gets its own message; any other write failure shows the file name and
    // the error text.
    if (failure->permissionDenied) return ui_.Failed(T("CERTS_PERMISSION_FAILURE", file));
    return ui_.Failed(
        T("CERTS_FILE_FAILURE", {{"Filename", path->string()}, {"Error", failure->error}}));
  }
  ui_.Say(T("CERTS_DOWNLOADED_SUCCESSFULLY", file));
  ui_.Ok();
}

// The absolute path to write to, once nothing stands against writing there: a named file gets
// its missing directories, an existing regular file the user's consent. None after reporting
// why not.
std::optional<fs::path> Certificates::targetPath() {
  const bool named = !settings_.File.empty();
  std::string name = settings_.File;
  if (named) {
    ovlog::Infof("File parameter passed to command %s", name);
  } else {
    ovlog::Info("generating default filename");
    // With no --file the name depends on the format, for example "ov-cert.jks" for jks, and
    // AbsolutePath then resolves it.
    name = settings_.Format == "jks" ? "ov-cert.jks" : "ov-cert.pem";
  }
  auto path = AbsolutePath(name);
  if (!path) {
    ui_.Failed(T("CERTS_INVALID_PATH", {{"Filename", name}, {"Error", path.error().message}}));
    return std::nullopt;
  }
  ovlog::Infof(named ? "Absolute path for supplied file param: %s" : "Absolute path for: %s",
               path->string());
  const std::string absolute = path->string();

  std::error_code error;
  const Entry entry = Examine(*path, error);
  // Permission denied on a named path gets the permission message; on the default name it falls
  // through to the generic error below.
  if (error == std::errc::permission_denied && named) {
    ui_.Failed(T("CERTS_PERMISSION_FAILURE", {{"Filename", absolute}}));
    return std::nullopt;
  }
  if (error) {
    ui_.Failed(
        T("CERTS_EXISTING_FILE_ERROR", {{"Filename", absolute}, {"Error", error.message()}}));
    return std::nullopt;
  }
  switch (entry) {
    case Entry::kNothing:
      // The default name never gets parent directories created.
      if (!named) break;
      ovlog::Info("File does not exist. Creating parent directories if required");
      if (auto err = CreateParentDirectories(*path)) {
        ui_.Failed(T("CERTS_FAILED_TO_CREATE_DIR",
                     {{"DirPath", path->parent_path().string()}, {"Error", err->message}}));
        return std::nullopt;
      }
      ovlog::Info("Directories successfully created or already existed");
      break;
    case Entry::kDirectory:
      ui_.Failed(named ? T("CERTS_DIRECTORY_PASSED_AS_FILENAME", {{"Filename", name}})
                       : T("CERTS_EXISTING_DIR_ERROR", {{"Filename", absolute}}));
      return std::nullopt;
    case Entry::kFile:
      // --force skips the prompt; without it, a refusal or a failed prompt stops the command.
      if (!settings_.Force && !overwriteConfirmed(*path)) return std::nullopt;
      break;
    case Entry::kOther:
      break;  // a device or a pipe: written in place
  }
  return *path;
}

// Only "y" or "n" in any case; other answers are asked again, and an unreadable answer keeps
// the file.
bool Certificates::overwriteConfirmed(const fs::path& path) {
  const Params file = {{"Filename", path.string()}};
  sdk::terminal::PromptOptions options{
      .Required = true, .ValidateFunc = [](const std::string& answer) -> sdk::Status {
        const std::string a = sdk::text::Lower(answer);
        // Answers are lowercased first, so "Y" and "N" pass too.
        if (a == "y" || a == "n") return std::nullopt;
        return sdk::Error{T("CERTS_PROMPT_RESPONSE_ERROR")};
      }};
  std::string answer;
  auto err = ui_.Prompt(T("CERTS_OVERWRITE_PROMPT", file), options).Resolve(answer);
  // A prompt error counts as a refusal, and the cancel message is shown in both cases.
  if (!err && sdk::text::Lower(answer) == "y") return true;
  ui_.Failed(T("CERTS_CANCEL_COMMAND", file));
  return false;
}

}  // namespace orvel
