# Written by scripts/unityclashes --groups: files of cmake/unity.cmake's list batched in groups
# of their own (each line one group), that compile together and need the same program's own
# libraries or neither.
set(PIGSKIN_UNITY_GROUPS
    GROUP src/devdata/animbank_writer.cpp src/devdata/demoaudibles.cpp src/devdata/demofield.cpp src/devdata/sprite_writer.cpp
    GROUP src/devdata/swfigure_writer.cpp src/devdata/demofrontend.cpp src/devdata/demokick.cpp src/devdata/demosprites.cpp src/devdata/playbook_writer.cpp
    GROUP src/devdata/savedgame_writer.cpp src/devdata/demotour.cpp
    GROUP src/devdata/softmodel_writer.cpp src/devdata/demotree.cpp
    GROUP src/frontend/awards_screen.cpp src/frontend/ctrlconfig.cpp src/frontend/detailshared.cpp src/frontend/fantdraft.cpp src/frontend/fescreenpics.cpp src/frontend/fo_list.cpp src/frontend/fo_rules.cpp src/frontend/gamelist_model.cpp src/frontend/popup.cpp src/frontend/quitbox.cpp src/frontend/statscreen_model.cpp src/frontend/textentry.cpp
    GROUP src/frontend/statsmenu_screen.cpp src/frontend/gametable.cpp src/frontend/tour_setup.cpp src/frontend/mainmenu.cpp
    GROUP src/game/injury_camera.cpp src/game/sequence.cpp
    GROUP src/game/penalty_panel.cpp src/game/presnap.cpp src/game/statsscreen.cpp
    GROUP src/game/penalty_enforce.cpp src/game/scoringsummary.cpp src/game/subs_formation.cpp
    GROUP src/game/clock.cpp src/game/cointoss.cpp src/game/drive_summary.cpp src/game/drive_text.cpp src/game/endplay.cpp src/game/gamesettings.cpp src/game/gamestats_screen.cpp src/game/infobox.cpp src/game/injury_season.cpp src/game/lineup_assign.cpp src/game/postplay.cpp src/game/playbyplay_events.cpp src/game/pstat_walk.cpp src/game/replay_controls.cpp src/game/replay_playback.cpp src/game/presnap_calls.cpp
    GROUP src/game/start.cpp src/game/timeouts.cpp src/game/recap.cpp src/game/pausepoll.cpp src/game/injury_note.cpp src/game/intro.cpp src/game/lineup_depth.cpp src/game/replay_scene.cpp src/game/savedgame.cpp src/game/subs_depth.cpp
    GROUP src/game/scoreboard.cpp src/game/halftime.cpp src/game/playbyplay.cpp src/game/pstat_drive.cpp
    GROUP src/game/subs_ops.cpp src/game/penalty_interference.cpp
    GROUP src/host/ddraw.cpp src/host/hostfs_path.cpp src/host/inputmachine.cpp src/host/sounddrv.cpp
    GROUP src/league/draftlists.cpp src/league/rostermoves.cpp src/league/seasonuser.cpp src/league/statlookup.cpp
    GROUP src/league/statgame.cpp src/league/tour.cpp
    GROUP src/onfield/actframe.cpp src/onfield/actor.cpp src/onfield/markers.cpp src/onfield/motionstep.cpp src/onfield/rush.cpp
    GROUP src/platform/discfind.cpp src/platform/pool.cpp src/platform/systask.cpp src/platform/tick.cpp
    GROUP src/plays/audible_screen.cpp src/plays/diagram.cpp src/plays/edit_panel.cpp src/plays/pcall_input.cpp src/plays/playbook_check.cpp src/plays/practice_control.cpp
    GROUP src/plays/profile_book.cpp src/plays/pcall_text.cpp src/plays/practice_pause.cpp
    GROUP src/plays/slot_screen.cpp src/plays/edit_build.cpp src/plays/pbed_view.cpp src/plays/profile_apply.cpp
    GROUP src/softbuild/fieldmarks.cpp src/softbuild/figdraw.cpp src/softbuild/modeldraw.cpp
    GROUP src/softbuild/modelload.cpp src/softbuild/unirender.cpp
    GROUP src/sound/mixers.cpp src/sound/pcmsource.cpp src/sound/sndchan.cpp src/sound/sndchanstart.cpp src/sound/sndvoice.cpp src/sound/speechclip.cpp
    GROUP tests/wholeprogram/pause_menu_test.cpp tests/wholeprogram/fantasy_run_test.cpp
    GROUP tests/wholeprogram/demogame_test.cpp tests/wholeprogram/tournament_run_test.cpp
)
