"""Real recordings for the encoder corpus, taken from sounds that Debian ships in its packages.

usage: ima_recordings.py OUT_DIR

Converts each recording below to a 16-bit mono PCM WAV file at 22050 samples per second in
OUT_DIR with sox: the channels averaged, resampled by sox's default rate converter, no
dither, cut to at most LONGEST seconds. Nothing of them is kept in the repository; the
packages (scripts/setup.sh installs them) hold the originals. The corpus's own signals are
made from formulas chosen by the same people who tuned the encoder; these were not.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ima_corpus  # noqa: E402

LONGEST = 2.5  # seconds: the long alarms repeat themselves, and the comparison stays short

FREEDESKTOP = "/usr/share/sounds/freedesktop/stereo"  # sound-theme-freedesktop: 44.1 kHz stereo Vorbis
ICONS = "/usr/share/sounds/sound-icons"               # sound-icons: 16 kHz mono WAV

# name in the corpus -> (kind, file), no two the same file (the sound theme links some names
# to others). The speech is a voice naming loudspeakers.
RECORDINGS = {
    "rec_speech_front_center": ("speech", FREEDESKTOP + "/audio-channel-front-center.oga"),
    "rec_speech_front_left": ("speech", FREEDESKTOP + "/audio-channel-front-left.oga"),
    "rec_speech_rear_right": ("speech", FREEDESKTOP + "/audio-channel-rear-right.oga"),
    "rec_speech_side_left": ("speech", FREEDESKTOP + "/audio-channel-side-left.oga"),
    "rec_bell": ("bell", FREEDESKTOP + "/bell.oga"),
    "rec_complete": ("bell", FREEDESKTOP + "/complete.oga"),
    "rec_message_new": ("bell", FREEDESKTOP + "/message-new-instant.oga"),
    "rec_phone_incoming": ("bell", FREEDESKTOP + "/phone-incoming-call.oga"),
    "rec_service_login": ("bell", FREEDESKTOP + "/service-login.oga"),
    "rec_service_logout": ("bell", FREEDESKTOP + "/service-logout.oga"),
    "rec_glass_water": ("bell", ICONS + "/glass-water-1.wav"),
    "rec_xylophone": ("bell", ICONS + "/xylofon.wav"),
    "rec_cembalo": ("bell", ICONS + "/cembalo-1.wav"),
    "rec_piano": ("bell", ICONS + "/piano-3.wav"),
    "rec_alarm_clock": ("alert", FREEDESKTOP + "/alarm-clock-elapsed.oga"),
    "rec_dialog_warning": ("alert", FREEDESKTOP + "/dialog-warning.oga"),
    "rec_message": ("alert", FREEDESKTOP + "/message.oga"),
    "rec_device_removed": ("alert", FREEDESKTOP + "/device-removed.oga"),
    "rec_suspend_error": ("alert", FREEDESKTOP + "/suspend-error.oga"),
    "rec_phone_busy": ("alert", FREEDESKTOP + "/phone-outgoing-busy.oga"),
    "rec_phone_calling": ("alert", FREEDESKTOP + "/phone-outgoing-calling.oga"),
    "rec_trash_empty": ("alert", FREEDESKTOP + "/trash-empty.oga"),
    "rec_camera_shutter": ("alert", FREEDESKTOP + "/camera-shutter.oga"),
    "rec_device_added": ("alert", FREEDESKTOP + "/device-added.oga"),
    "rec_trumpet": ("instrument", ICONS + "/trumpet-1.wav"),
    "rec_canary": ("instrument", ICONS + "/canary-long.wav"),
    "rec_cello": ("instrument", ICONS + "/violoncello-7.wav"),
}


def convert(source, path):
    """Writes `source` to `path` as the corpus's signals are written."""
    raw = subprocess.run(["sox", "-D", source, "-t", "raw", "-r", str(ima_corpus.RATE), "-c", "1", "-b", "16",
                          "-e", "signed-integer", "-L", "-", "trim", "0", str(LONGEST)],
                         check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
    count = len(raw) // 2
    samples = list(memoryview(raw[:2 * count]).cast("h"))
    ima_corpus.write_pcm(path, samples)


def write_recordings(out):
    """Converts every recording into `out`; returns their names. Stops with a message naming the
    package when a file is missing."""
    os.makedirs(out, exist_ok=True)
    for name, (_, source) in RECORDINGS.items():
        if not os.path.exists(source):
            package = "sound-theme-freedesktop" if source.startswith(FREEDESKTOP) else "sound-icons"
            sys.exit("%s: not found (the Debian package %s holds it; scripts/setup.sh installs it)" %
                     (source, package))
        convert(source, os.path.join(out, name + ".wav"))
    return list(RECORDINGS)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_recordings(sys.argv[1])


if __name__ == "__main__":
    main()
