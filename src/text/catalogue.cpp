/*
 * Holds the program's texts in German and English and hands them out by key. A constant array is
 * the single source: tr looks a key up through a hash index that points into that array and then
 * picks the language by the shared flag germanUI, while catalogueBegin and catalogueEnd expose the
 * same array in its written order. isGermanLanguage only classifies a Windows language identifier;
 * it does not set the flag, so whoever chooses the language has to assign germanUI before the
 * first text is fetched. Texts with placeholders leave here unfilled, and the caller formats them.
 */
#include "text/catalogue.h"

#include <iterator>
#include <string_view>
#include <unordered_map>

// The language switch that tr reads on every call; false, the start value, means English. Changing
// it affects only later calls: strings already returned are copies and keep their language, so
// texts on display have to be fetched again after a change. It is a plain bool without a lock or
// atomic access, so assign it while no other thread can be inside tr, for instance before a worker
// starts. The index does not depend on it and needs no rebuilding when it changes.
bool germanUI = false;

namespace {

// Key, German text, English text. Entries with placeholders are format texts that callers fill; both
// languages of each hold the same placeholders in the same order, so one argument list
// serves either.
// clang-format off: one entry a line, so that a key and its two texts read together.
constexpr catalogueEntry catalogue[] = {
    {"header_title", "AUTOMATISCHER HARDWARE-TEST", "AUTOMATIC HARDWARE TEST"},
    {"header_subtitle",
     "Lokale Prüfung für Vocal Extraction, MIDI und Voice Clone · keine Administratorrechte erforderlich",
     "Local suitability check for vocal extraction, MIDI and voice cloning · no administrator rights "
     "required"},
    {"start_error", "Das Fenster des Hardwaretests konnte nicht gestartet werden.",
     "The hardware test window could not be started."},
    {"error_title", "Tonvelo Pro – Fehler", "Tonvelo Pro – Error"},
    {"os", "Betriebssystem", "Operating system"},
    {"cpu", "Prozessor", "Processor"},
    {"ram", "Arbeitsspeicher", "System memory"},
    {"gpu", "Grafikkarte", "Graphics card"},
    {"storage", "Datenträger", "Storage"},
    {"acceleration", "KI-Beschleunigung", "AI acceleration"},
    {"not_checked", "Noch nicht geprüft", "Not checked"},
    {"checking", "Wird geprüft", "Checking"},
    {"please_wait", "Hardwaredaten werden lokal erfasst.", "Hardware data is being collected locally."},
    {"not_detected", "Nicht erkannt", "Not detected"},
    {"unknown", "Unbekannt", "Unknown"},
    {"os_detail", "64-Bit-Windows 10 oder 11 ist erforderlich.", "64-bit Windows 10 or 11 is required."},
    {"cpu_detail", "CPU, Kerne, Threads und Befehlssätze.", "CPU, cores, threads, and instruction sets."},
    {"ram_detail", "Installierter und aktuell verfügbarer Arbeitsspeicher.",
     "Installed and currently available system memory."},
    {"gpu_detail", "GPU, Grafikspeicher und Treiber.", "GPU, video memory, and driver."},
    {"storage_detail", "Freier Speicherplatz und ein kurzer Datenträgertest.",
     "Free storage and a short disk test."},
    {"accel_detail", "CUDA, DirectML, NPU, AVX und CPU-Fallback.",
     "CUDA, DirectML, NPU, AVX, and CPU fallback."},
    {"ready", "Bereit. Starte die automatische Hardwareprüfung.",
     "Ready. Start the automatic hardware check."},
    {"finished", "Prüfung abgeschlossen.", "Hardware check completed."},
    {"failed", "Prüfung fehlgeschlagen", "Hardware check failed"},
    {"summary_initial", "Es wurde noch keine Hardwareprüfung durchgeführt",
     "No hardware check has been performed"},
    {"summary_initial_detail",
     "Es werden nur technische Leistungsdaten gelesen und kurze lokale Leistungstests ausgeführt; "
     "anschließend wird die Eignung für Tonvelo Pro bewertet.",
     "The test reads only technical performance data, runs short local benchmarks, and then evaluates "
     "suitability for Tonvelo Pro."},
    {"analysis_running", "Hardware wird analysiert", "Hardware is being analysed"},
    {"analysis_running_detail",
     "Windows, CPU, Arbeitsspeicher, GPU, Grafikspeicher, Beschleuniger und freier Speicherplatz werden "
     "geprüft. Danach folgen kurze Tests von CPU, Arbeitsspeicher und Datenträger.",
     "Windows, CPU, RAM, GPU, video memory, accelerators, and free storage are checked. Short CPU, memory, "
     "and disk tests follow."},
    {"result", "GESAMTERGEBNIS", "OVERALL RESULT"},
    {"privacy_line",
     "Es werden keine Seriennummern, MAC-Adressen, Geräte-IDs oder persönlichen Dateien gelesen oder "
     "übertragen.",
     "No serial numbers, MAC addresses, device IDs, or personal files are read or transmitted."},
    {"scan_button", "Hardware jetzt prüfen", "Check hardware now"},
    {"scanning_button", "Prüfung läuft …", "Check in progress …"},
    {"save_button", "Bericht speichern", "Save report"},
    {"close_button", "Schließen", "Close"},
    {"stage_start", "Hardwareprüfung wird vorbereitet …", "Preparing the hardware check …"},
    {"stage_system", "Windows, Prozessor und Arbeitsspeicher werden erkannt …",
     "Detecting Windows, processor, and memory …"},
    {"stage_gpu", "Grafikkarte, Treiber und KI-Beschleunigung werden geprüft …",
     "Checking graphics card, driver, and AI acceleration …"},
    {"stage_gpu_compute", "Rechenleistung der Grafikkarte wird getestet …",
     "Testing the graphics card's compute speed …"},
    {"stage_cpu_bench", "Kurzer Prozessor-Leistungstest läuft …",
     "Running a short processor performance test …"},
    {"stage_cpu_vector", "KI-Durchsatz des Prozessors wird gemessen …",
     "Measuring the processor's AI throughput …"},
    {"stage_memory_bench", "Arbeitsspeicher-Durchsatz wird gemessen …", "Measuring memory throughput …"},
    {"stage_disk_bench", "Temporärer Datenträgertest läuft …", "Running a temporary disk test …"},
    {"stage_evaluate", "Ergebnisse werden für Tonvelo Pro bewertet …",
     "Evaluating the results for Tonvelo Pro …"},
    {"powershell_error", "Die Systemdaten konnten von Windows nicht bereitgestellt werden",
     "Windows could not provide the system data"},
    {"parse_error", "Die erkannten Systemdaten konnten nicht ausgewertet werden.",
     "The detected system data could not be evaluated."},
    {"incomplete_error", "Von Windows wurden unvollständige Hardwaredaten geliefert.",
     "Windows returned incomplete hardware data."},
    {"unexpected_error", "Unerwarteter Fehler während der Hardwareprüfung",
     "Unexpected error during the hardware check"},
    {"err_query_timeout", "Windows hat die Systemabfrage nicht innerhalb von %d s beantwortet.",
     "Windows did not answer the system query within %d s."},
    {"hint_powershell",
     "Windows PowerShell fehlt auf diesem PC oder wird von Ihrer Organisation blockiert. Bitten Sie Ihre "
     "IT-Abteilung, Windows PowerShell zuzulassen, und starten Sie die Prüfung erneut.",
     "Windows PowerShell is missing on this PC or blocked by your organisation. Ask your IT department to "
     "allow Windows PowerShell, then check again."},
    {"hint_timeout",
     "Windows hat nicht rechtzeitig geantwortet. Schließen Sie andere Programme, warten Sie einen Moment und "
     "starten Sie die Prüfung erneut.",
     "Windows did not answer in time. Close other programs, wait a moment and check again."},
    {"hint_unreadable",
     "Die Antwort von Windows war unvollständig oder unlesbar. Starten Sie den PC neu und prüfen Sie erneut.",
     "Windows' answer was incomplete or could not be read. Restart the PC and check again."},
    {"hint_unexpected", "Starten Sie die Prüfung erneut; hilft das nicht, starten Sie den PC neu.",
     "Check again; if that does not help, restart the PC."},
    {"err_report_not_written", "Der Bericht konnte nicht geschrieben werden: %s: %s",
     "The report could not be written: %s: %s"},
    {"err_json_not_written", "Der JSON-Datensatz konnte nicht geschrieben werden: %s: %s",
     "The JSON record could not be written: %s: %s"},
    {"standard_output", "Standardausgabe", "standard output"},
    {"rating_good", "geeignet", "suitable"},
    {"rating_limited", "eingeschränkt", "limited"},
    {"rating_not", "nicht empfohlen", "not recommended"},
    {"maximum_quality", "Maximale Qualitätsstufe", "Maximum quality mode"},
    {"capability_summary", "Vocal Extraction: %s · MIDI: %s · Voice Clone: %s · maximale Qualität: %s.",
     "Vocal extraction: %s · MIDI: %s · voice cloning: %s · maximum quality: %s."},
    {"limit_os", "benötigt 64-Bit-Windows 10 oder 11", "needs 64-bit Windows 10 or 11"},
    {"limit_threads", "benötigt %d Threads; dieser PC hat %d", "needs %d threads; this PC has %d"},
    {"limit_memory", "benötigt %d GB Arbeitsspeicher; dieser PC hat %s GB",
     "needs %d GB of memory; this PC has %s GB"},
    {"limit_graphics", "benötigt eine CUDA- oder DirectML-Grafikkarte mit %d GB",
     "needs a CUDA or DirectML graphics card with %d GB"},
    {"limit_graphics_memory",
     "benötigt eine CUDA- oder DirectML-Grafikkarte mit %d GB; die Karte dieses PCs hat %s GB",
     "needs a CUDA or DirectML graphics card with %d GB; this PC's card has %s GB"},
    {"limit_graphics_api", "die Grafikkarte hat %s GB, aber DirectML ist nicht verfügbar: %s",
     "the graphics card has %s GB, but DirectML is not available: %s"},
    {"limit_time", "%s für einen 4-minütigen Song", "%s for a 4-minute song"},
    {"limit_line", "Begrenzt durch: %s", "Limited by: %s"},
    {"estimate_heading", "GESCHÄTZTE ZEIT FÜR EINEN 4-MINÜTIGEN SONG", "ESTIMATED TIME FOR A 4-MINUTE SONG"},
    {"estimate_about", "etwa %s", "about %s"},
    {"estimate_range", "%s bis %s", "%s to %s"},
    {"estimate_over_2h", "mehr als 2 h", "more than 2 h"},
    {"estimate_no_memory", "nicht genug Arbeitsspeicher", "not enough memory"},
    {"estimate_not_measured", "keine Schätzung: die Rechenleistung des Prozessors wurde nicht gemessen",
     "no estimate: the processor's speed was not measured"},
    {"estimate_not_measured_short", "nicht gemessen", "not measured"},
    {"path_gpu", "Grafikkarte", "graphics card"},
    {"path_cpu", "Prozessor", "processor"},
    {"estimate_not_measured_npu", "auf der NPU nicht gemessen", "not measured on the NPU"},
    {"directml_no_library", "DirectML.dll fehlt im Systemordner", "DirectML.dll is not in the system folder"},
    {"directml_no_device", "kein Direct3D-12-Gerät auf der Grafikkarte",
     "no Direct3D 12 device on the graphics card"},
    {"directml_wrong_card", "DirectML liefert falsche Ergebnisse", "DirectML gives wrong results"},
    {"change_driver", "ein aktualisierter Grafiktreiber", "an updated graphics driver"},
    {"change_windows", "64-Bit-Windows 10 oder 11", "64-bit Windows 10 or 11"},
    {"change_memory", "%d GB Arbeitsspeicher", "%d GB of memory"},
    {"change_graphics_card", "eine Grafikkarte mit %d GB (CUDA oder DirectML)",
     "a graphics card with %d GB (CUDA or DirectML)"},
    {"change_threads", "ein PC mit %d Threads", "a PC with %d threads"},
    {"advice_then", "%s, dann %s", "%s, then %s"},
    {"advice_then_line", "dann %s", "then %s"},
    {"advice_line", "Würde helfen: %s", "Would help: %s"},
    {"advice_none", "keine der geprüften Änderungen macht diese Anwendung geeignet",
     "none of the changes considered makes this use suitable"},
    {"advice_most_helpful", "Am meisten würde helfen: %s: %s.", "What would help most: %s: %s."},
    {"advice_heading", "WAS HELFEN WÜRDE", "WHAT WOULD HELP"},
    {"note_busy",
     "Andere Programme nutzten bei der Prüfung etwa %s des Prozessors; die Schätzungen gelten für einen "
     "sonst "
     "freien PC.",
     "Other programs used about %s of the processor during the check; the estimates assume the PC is "
     "otherwise idle."},
    {"rec_os", "64-Bit-Windows 10 oder 11 ist erforderlich.", "64-bit Windows 10 or 11 is required."},
    {"rec_cpu", "Die CPU bietet nur wenige logische Prozessoren; die KI-Verarbeitung kann sehr langsam sein.",
     "The CPU provides only a few logical processors; AI processing may be very slow."},
    {"rec_ram16", "Für einen stabilen Betrieb werden 16 GB Arbeitsspeicher empfohlen.",
     "16 GB of RAM is recommended for stable operation."},
    {"rec_ram8", "Weniger als 8 GB Arbeitsspeicher reichen für die vorgesehenen KI-Modelle nicht aus.",
     "Less than 8 GB of RAM is not sufficient for the intended AI models."},
    {"rec_avx", "AVX-Unterstützung wurde nicht erkannt; moderne KI-Komponenten können eingeschränkt sein.",
     "AVX support was not detected; modern AI components may be limited."},
    {"rec_cuda",
     "NVIDIA wurde erkannt, aber CUDA war nicht bereit. Die Installation des Grafiktreibers sollte geprüft "
     "werden.",
     "NVIDIA was detected, but CUDA was not ready. Check the graphics driver installation."},
    {"rec_directml_wrong",
     "DirectML hat auf dieser Grafikkarte falsche Ergebnisse geliefert. Aktualisieren Sie den Grafiktreiber.",
     "DirectML returned wrong results on this graphics card. Update the graphics driver."},
    {"rec_amd_npu",
     "Für AMD-Systeme wird eine NPU oder Unterstützung für Ryzen AI als bevorzugte Beschleunigung empfohlen.",
     "For AMD systems, an NPU or Ryzen AI support is recommended for preferred acceleration."},
    {"rec_gpu", "Für hohe KI-Leistung wird eine geeignete NVIDIA-GPU oder ein AMD-System mit NPU empfohlen.",
     "A suitable NVIDIA GPU or an AMD system with an NPU is recommended for high AI performance."},
    {"rec_vram8", "Für anspruchsvolle Modelle werden mindestens 8 GB Grafikspeicher empfohlen.",
     "At least 8 GB of video memory is recommended for demanding models."},
    {"rec_vram_low", "Der erkannte Grafikspeicher ist für große KI-Modelle zu knapp.",
     "The detected video memory is too limited for large AI models."},
    {"rec_vram_unknown", "Der Grafikspeicher konnte nicht zuverlässig ausgelesen werden.",
     "Video memory could not be read reliably."},
    {"rec_storage",
     "Für die Anwendung, die Modelle und die Arbeitsdateien werden mindestens 20 GB freier Speicherplatz "
     "benötigt.",
     "At least 20 GB of free storage is required for the application, models, and working files."},
    {"level_bad_title", "Derzeit nicht empfohlen", "Not currently recommended"},
    {"level_bad_badge", "NICHT GEEIGNET", "NOT SUITABLE"},
    {"level_bad_summary",
     "Mindestens eine Grundvoraussetzung fehlt. Installation oder KI-Verarbeitung wären auf diesem System "
     "nicht zuverlässig.",
     "At least one core requirement is missing. Installation or AI processing would not be reliable on this "
     "system."},
    {"level_capped_summary",
     "Tonvelo Pro lässt sich installieren, aber keine seiner Anwendungen ist auf diesem PC zu empfehlen.",
     "Tonvelo Pro can be installed, but none of its uses is recommended on this PC."},
    {"level_excellent_title", "Sehr gut geeignet", "Very well suited"},
    {"level_excellent_badge", "SEHR GUTE BASIS", "VERY GOOD BASIS"},
    {"level_excellent_summary",
     "Die erkannte Hardware bietet eine leistungsstarke Basis. Anspruchsvolle Qualitätsstufen sollten in der "
     "Regel gut nutzbar sein.",
     "The detected hardware provides a powerful basis. Demanding quality modes should generally be "
     "practical."},
    {"level_good_title", "Geeignet", "Suitable"},
    {"level_good_badge", "GUTE BASIS", "GOOD BASIS"},
    {"level_good_summary",
     "Das System erfüllt die wichtigsten Anforderungen. Die tatsächliche Geschwindigkeit hängt von "
     "Titellänge, Modell und gewählter Qualitätsstufe ab.",
     "The system meets the main requirements. Actual speed depends on track length, model, and selected "
     "quality level."},
    {"level_limited_title", "Eingeschränkt geeignet", "Suitable with limitations"},
    {"level_limited_badge", "EINGESCHRÄNKT", "LIMITED"},
    {"level_limited_summary",
     "Tonvelo Pro sollte grundsätzlich nutzbar sein, längere Verarbeitungszeiten oder Einschränkungen bei "
     "großen KI-Modellen sind jedoch möglich.",
     "Tonvelo Pro should generally be usable, but longer processing times or limitations with large AI "
     "models are possible."},
    {"main_note", "Wichtigster Hinweis:", "Main note:"},
    {"cpu_card_detail", "%d Kerne · %d Threads · %.2f GOPS", "%d cores · %d threads · %.2f GOPS"},
    {"ram_card_detail", "%.1f GB frei · %.1f GB/s", "%.1f GB free · %.1f GB/s"},
    {"gpu_card_detail", "%s · Treiber %s", "%s · driver %s"},
    {"disk_card_detail", "%.0f MB/s Schreiben · %.0f MB/s Lesen", "%.0f MB/s write · %.0f MB/s read"},
    {"free", "frei", "free"},
    {"cpu_fallback", "CPU-Fallback", "CPU fallback"},
    {"no_accel_features", "Keine moderne Beschleunigung zuverlässig erkannt",
     "No modern acceleration reliably detected"},
    {"report_title", "Hardwaretest-Bericht", "Hardware test report"},
    {"report_created", "Erstellt", "Created"},
    {"report_version", "Programmversion", "Program version"},
    {"report_result", "Bewertung", "Evaluation"},
    {"cores", "Kerne", "cores"},
    {"threads", "Threads", "threads"},
    {"benchmarks", "KURZE LEISTUNGSTESTS", "SHORT PERFORMANCE TESTS"},
    {"cpu_benchmark", "CPU-Test", "CPU test"},
    {"memory_benchmark", "Arbeitsspeicher-Durchsatz", "Memory throughput"},
    {"disk_benchmark", "Datenträger", "Storage"},
    {"cpu_vector_benchmark", "KI-Durchsatz (Prozessor)", "AI throughput (processor)"},
    {"gpu_compute_benchmark", "KI-Durchsatz (GPU)", "AI throughput (GPU)"},
    {"directml_benchmark", "KI-Inferenz (DirectML)", "AI inference (DirectML)"},
    {"directml_figures", "Matrix %d · Faltung %d GFLOPS", "matrix %d · convolution %d GFLOPS"},
    {"directml_half_figures", "halbe Genauigkeit %d / %d", "half precision %d / %d"},
    {"write", "Schreiben", "write"},
    {"read", "Lesen", "read"},
    {"recommendations", "HINWEISE UND EMPFEHLUNGEN", "NOTES AND RECOMMENDATIONS"},
    {"menu_copy_report", "Bericht kopieren", "Copy report"},
    {"menu_copy_shortcut", "Strg+C", "Ctrl+C"},
    {"no_critical_notes", "Keine kritische Einschränkung erkannt.", "No critical limitation detected."},
    {"note_battery",
     "Akkubetrieb: Die kurzen Leistungstests können weniger zeigen, als dieser PC am Netz leistet.",
     "Running on battery power: the short performance tests may show less than this PC can do on mains "
     "power."},
    {"privacy_report",
     "Datenschutz: Es wurden keine Seriennummern, MAC-Adressen, dauerhaften Gerätekennungen oder "
     "persönlichen Dateien erfasst.",
     "Privacy: No serial numbers, MAC addresses, persistent device identifiers, or personal files were "
     "collected."},
    {"report_disclaimer",
     "Die Bewertung ist eine technische Orientierung und garantiert keine bestimmte Verarbeitungszeit oder "
     "Ausgabequalität.",
     "The evaluation is technical guidance and does not guarantee a specific processing time or output "
     "quality."},
    {"saved_message", "Der Bericht wurde gespeichert unter:\n%s", "The report was saved to:\n%s"},
    {"saved_title", "Bericht gespeichert", "Report saved"},
};
// clang-format on

// Built once on first use (thread-safe static initialisation); read-only afterwards, so the
// window thread and the worker may look texts up at the same time.
const std::unordered_map<std::string_view, const catalogueEntry*>& catalogueIndex() {
    // The lambda runs during the initialisation of the static, so no caller can see a half-filled
    // map: a second thread arriving meanwhile waits until the first has finished. If building
    // throws, for example for lack of memory, the static counts as uninitialised and the next call
    // tries again. The const from the declaration makes the finished map unchangeable, which is
    // what lets lookups run in parallel without a lock. Keep it const, and keep to find, since
    // operator[] would insert missing keys.
    static const auto index = [] {
        std::unordered_map<std::string_view, const catalogueEntry*> map;
        // Makes room for the whole table at once, so that the loop below does not rehash the map
        // as it grows. It affects speed only; the size follows the array, so a new entry needs no
        // number changed here.
        map.reserve(std::size(catalogue));
        // The loop variable must stay a reference: its address goes into the map, and with a copy
        // each pointer would dangle as soon as its pass ended. As it is, keys and pointers refer
        // to the static array, which lives as long as the program, and no text is duplicated.
        // emplace leaves an existing key alone, so if a key stood in the table twice, tr would
        // keep giving the first entry's texts and the second would show up only to code that walks
        // the array.
        for (const catalogueEntry& entry : catalogue)
            map.emplace(entry.key, &entry);
        return map;
    }();
    // Returning a reference is fine because the static outlives the call; later calls skip the
    // building and get the same map. It is destroyed at program exit, so destructors of other
    // static objects should not ask for texts.
    return index;
}

} // namespace

// Tells whether a Windows language identifier stands for German in whatever regional form. The
// identifier holds the primary language in its low 10 bits and the sublanguage in the 6 bits
// above. Germany is 0x0407, Switzerland 0x0807 and Austria 0x0C07; masked with 0x3FF, all three
// leave 0x07 and give true. US English, 0x0409, leaves 0x09 and gives false, as does an identifier
// of 0. The function reads no state and leaves germanUI as it is.
bool isGermanLanguage(uint16_t languageId) {
    // The mask has to cover all 10 bits. Comparing the whole identifier with 0x0407 would turn
    // Austrian and Swiss users away, and a mask of 0xFF would ignore the two upper bits of the
    // primary language and so take some other languages for German. The parentheses matter too,
    // because == binds more tightly than & in C++.
    return (languageId & 0x3FF) == 0x07;
}

// Gives the text for a key in the current language, as a new string the caller owns and may
// change. It does not fill placeholders: err_query_timeout comes back with its %d still in it, and
// collectPowerShellInfoWithin passes it to format together with the limit, so that 30 seconds
// would read "Windows did not answer the system query within 30 s." A text with placeholders must
// therefore not be shown directly, and a change to its placeholders has to be matched in the
// argument list of each caller.
std::string tr(std::string_view key) {
    const auto& index = catalogueIndex();
    // Matches the whole key exactly, including case: "os" is found, "OS" is not. The view is used
    // only for the lookup and not stored, so the key may be a temporary string.
    const auto found = index.find(key);
    // An unknown key comes back unchanged instead of failing, so a misspelt key shows up as its
    // own name in the window or report, and an empty key gives an empty string. The test must come
    // before the next line, because the end iterator may not be dereferenced. Callers cannot tell
    // a missing entry from a found one by the result alone, short of comparing it with the key.
    if (found == index.end()) return std::string(key);
    // One lookup serves both languages, because the map's value points to the whole entry and the
    // flag only selects the field. For the key "free" the result is "frei" when germanUI is set
    // and "free" otherwise. There is no fallback from one language to the other, so a new entry
    // needs both texts; a third language would need a new field in each entry and a different
    // switch here.
    return germanUI ? found->second->german : found->second->english;
}

// Start of the table for code that has to visit every entry, where tr needs a key known
// beforehand. Walking from here to catalogueEnd follows the written order, from header_title to
// saved_title, which the unordered index would not keep. Both languages of an entry are visible
// whatever germanUI says. The pointers refer to constant static data, so they stay valid for the
// whole run, may be read from several threads and need neither freeing nor a prior call of tr.
const catalogueEntry* catalogueBegin() {
    return std::begin(catalogue);
}
// One past the last entry, so that the two functions form a half-open range: loop while the
// pointer differs from this one and never read through it. The difference of the two pointers is
// the number of entries, and it follows the array when entries are added or removed.
const catalogueEntry* catalogueEnd() {
    return std::end(catalogue);
}
